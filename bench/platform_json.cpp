// The JSON reader against plain nlohmann-json on a 1,000-row contest list:
// parse, then read every field of every row the way the lobby does.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/json/JSON.h"

namespace {

// Builds one contest list as JSON text and times two readers over it. Body makes the text once;
// both benchmarks parse that same string afresh in each iteration, then walk its rows through the
// two key tables. kIntKeys drives the writer as well as the readers, while ContestList writes the
// text fields by hand, so a name added to kTextKeys needs a matching line there.
const char* kIntKeys[] = {"id", "type_id", "no_player", "min_players", "max_players", "entry_fee", "lives",
                          "max_lives", "winners", "coin_winnings", "duration", "auto_renew", "tab_id",
                          "is_super", "is_instant", "category_id", "is_player_joined"};
const char* kTextKeys[] = {"name", "description", "fee_type", "start_time", "category_name",
                           "category_description"};

std::string ContestList() {
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) {
    nlohmann::json r;
    int n = 0;
    // Values stay between 0 and 499 and shift by one from key to key: row 20 gets id (620 + 0) %
    // 500 = 120 and type_id 121.
    for (const char* k : kIntKeys) r[k] = (i * 31 + n++) % 500;
    r["name"] = "Contest " + std::to_string(i);
    r["description"] = "Play and win big prizes in contest number " + std::to_string(i);
    r["fee_type"] = i % 2 ? "c" : "d";
    r["start_time"] = "2024-05-01 10:00:00";
    r["category_name"] = "Mega";
    r["category_description"] = "The biggest pools of the day";
    r["total_winnings"] = 1000.5 + i;
    rows.push_back(r);
  }
  nlohmann::json root = {{"status", "success"}, {"current_time", "2024-05-01 11:00:00"}, {"row", rows}};
  return root.dump();
}

const std::string& Body() {
  // Built on the first call and kept, so making the text stays out of the timed loops.
  static const std::string body = ContestList();
  return body;
}

void BM_JsonReaderParseAndRead(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    platform::JSONNode root = platform::JSON::Parse(body);
    int64_t sum = 0;
    size_t chars = 0;
    platform::JSONNode rows = root["row"];
    for (int i = 0, n = rows.Count(); i < n; ++i) {
      platform::JSONNode r = rows[i];
      for (const char* k : kIntKeys) sum += r[k].AsInt();
      for (const char* k : kTextKeys) chars += r[k].Value().size();
      sum += static_cast<int64_t>(r["total_winnings"].AsFloat());
    }
    // Marks the totals as used, so the compiler cannot drop the reads that feed them.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_JsonReaderParseAndRead)->Unit(benchmark::kMillisecond);

void BM_PlainNlohmannParseAndRead(benchmark::State& state) {
  const std::string& body = Body();
  for (auto _ : state) {
    nlohmann::json root = nlohmann::json::parse(body);
    int64_t sum = 0;
    size_t chars = 0;
    const nlohmann::json& rows = root["row"];
    for (size_t i = 0, n = rows.size(); i < n; ++i) {
      // The const reference avoids copying the row and picks the lookup that never inserts, which
      // requires the key to be present.
      const nlohmann::json& r = rows[i];
      for (const char* k : kIntKeys) sum += r[k].get<int>();
      for (const char* k : kTextKeys) chars += r[k].get<std::string>().size();
      // The cast drops the fraction: row 0 holds 1000.5 and adds 1000.
      sum += static_cast<int64_t>(r["total_winnings"].get<float>());
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(chars);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_PlainNlohmannParseAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
