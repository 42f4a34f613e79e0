// Main-thread cost of committing a frame's preference writes, beside a raw
// SQLite loop writing the same rows with the same journal settings.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefs.h"
#include "tests/support/TempDir.h"

namespace {

// The folder goes with the benchmark's scope.
std::string TempFile(const platform_test::TempDir& dir, const char* name) {
  if (dir.path.empty()) std::abort();
  return dir / name;
}

std::vector<std::string> Keys() {
  // Made before the timed loop, so building the key strings is not measured.
  std::vector<std::string> k;
  for (int i = 0; i < 100; ++i) k.push_back("pref_key_" + std::to_string(i));
  return k;
}

void BM_PrefsCommit100Changed(benchmark::State& state) {
  platform_test::TempDir dir("arena-bench");
  std::string file = TempFile(dir, "prefs.sqlite");
  auto prefs = platform::SqlitePrefs::Open(file);
  auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    // Moving round on gives each key a new value every iteration: key 0 goes from 1 to 2, key 1
    // from 1.5 to 2.0, key 2 from "value 3" to "value 4".
    ++round;
    for (int i = 0; i < 100; ++i) {
      if (i % 3 == 0) prefs->SetInt(keys[i], round + i);
      else if (i % 3 == 1) prefs->SetFloat(keys[i], round * 0.5f + i);
      else prefs->SetString(keys[i], "value " + std::to_string(round + i));
    }
    // The timing covers the 100 setters as well as this call.
    prefs->EndFrame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
  // Lets go of the store while dir still exists.
  prefs.reset();
}
BENCHMARK(BM_PrefsCommit100Changed)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteInsert100(benchmark::State& state) {
  platform_test::TempDir dir("arena-bench");
  std::string file = TempFile(dir, "raw.sqlite");
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // The table has to exist before the INSERT below can be prepared against it.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &st, nullptr);
  auto keys = Keys();
  int round = 0;
  for (auto _ : state) {
    ++round;
    // One transaction holds all 100 rows; without it each step would commit on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < 100; ++i) {
      // SQLITE_STATIC makes no copy, which holds because keys outlives the statement's use and is
      // not changed.
      sqlite3_bind_text(st, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_int(st, 2, i % 3);
      std::string v;
      if (i % 3 == 0) sqlite3_bind_int(st, 3, round + i);
      else if (i % 3 == 1) sqlite3_bind_double(st, 3, round * 0.5 + i);
      else {
        v = "value " + std::to_string(round + i);
        // The binding outlasts v, which ends with this pass, so SQLite takes its own copy.
        sqlite3_bind_text(st, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
      }
      sqlite3_step(st);
      // A stepped statement must be reset before it can be bound again; the old bindings stay
      // until the next pass overwrites all three.
      sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  // The statement goes first, since sqlite3_close refuses to close a connection that still has one
  // open.
  sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteInsert100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
