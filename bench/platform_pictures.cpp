// A leaderboard's player pictures: one 4096 x 4096 PNG (a small file of a
// huge picture) decoded whole, as the board once did, against decoded at
// the size its avatar is shown (row by row), and the memory each keeps and
// allocates. A board holds 50 of them.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "platform/image/Image.h"
#include "platform/image/PictureCache.h"

namespace {

const std::vector<uint8_t>& LargePicture() {
  static const std::vector<uint8_t> png = [] {
    engine::Texture2D t(4096, 4096, "large");
    for (int y = 0; y < 4096; y += 64)
      for (int x = 0; x < 4096; ++x) t.SetPixel(x, y, engine::Color(1, 0.5f, 0, 1));
    return platform::EncodePng(t);
  }();
  return png;
}

void Decode(benchmark::State& state, int fitSide) {
  const std::vector<uint8_t>& png = LargePicture();
  platform::ImageLimits limits;
  limits.fitSide = fitSide;
  size_t kept = 0;
  const uint64_t bytesBefore = g_bytes;
  for (auto _ : state) {
    platform::DecodeResult r = platform::DecodeImage(png, "p", limits);
    kept = r.texture ? r.texture->rgba.size() : 0;
    benchmark::DoNotOptimize(r.texture);
  }
  state.counters["file_KB"] = double(png.size()) / 1024;
  state.counters["kept_MB"] = double(kept) / (1 << 20);
  state.counters["board_of_50_MB"] = 50.0 * double(kept) / (1 << 20);
  state.counters["allocated_MB"] =
      benchmark::Counter(double(g_bytes - bytesBefore) / (1 << 20), benchmark::Counter::kAvgIterations);
}

void BM_PictureWhole(benchmark::State& state) { Decode(state, 0); }
void BM_PictureAtAvatarSize(benchmark::State& state) { Decode(state, 128); }

BENCHMARK(BM_PictureWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PictureAtAvatarSize)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
