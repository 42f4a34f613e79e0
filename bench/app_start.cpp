// Start-up of the real program: `arena --headless --frames 1` (load, start
// the local sandbox, build the start-up scene, one frame, exit) beside
// /bin/true, the cost of starting any process here. Also `arena --help`:
// loading and relocating the program and its libraries alone. With
// ARENA_BENCH_BASELINE naming another build of the program, that build is
// timed in the same run, for before-and-after figures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

extern char** environ;

namespace {

// Runs a program to its end with its output discarded; false when it failed.
bool RunToEnd(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Time(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state)
    if (!RunToEnd(args)) {
      state.SkipWithError(("failed: " + args[0]).c_str());
      break;
    }
}

// A data folder of its own that keeps what a first run stores, so every
// timed run starts as a player's second start does.
// Removed when the program ends.
std::string DataDir() {
  static platform_test::TempDir dir("arena-bench-start");
  if (dir.path.empty()) std::abort();  // never a shared folder in its place
  return dir.path;
}

void BM_BinTrue(benchmark::State& state) { Time(state, {"/bin/true"}); }
BENCHMARK(BM_BinTrue)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_ArenaHelp(benchmark::State& state) { Time(state, {ARENA_PROGRAM, "--help"}); }
BENCHMARK(BM_ArenaHelp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_ArenaFirstFrame(benchmark::State& state) {
  RunToEnd({ARENA_PROGRAM, "--headless", "--frames", "1", "--data-dir", DataDir()});
  Time(state, {ARENA_PROGRAM, "--headless", "--frames", "1", "--data-dir", DataDir()});
}
BENCHMARK(BM_ArenaFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

void BM_BaselineHelp(benchmark::State& state) { Time(state, {getenv("ARENA_BENCH_BASELINE"), "--help"}); }
void BM_BaselineFirstFrame(benchmark::State& state) {
  const char* baseline = getenv("ARENA_BENCH_BASELINE");
  RunToEnd({baseline, "--headless", "--frames", "1", "--data-dir", DataDir()});
  Time(state, {baseline, "--headless", "--frames", "1", "--data-dir", DataDir()});
}

}  // namespace

int main(int argc, char** argv) {
  if (getenv("ARENA_BENCH_BASELINE")) {
    benchmark::RegisterBenchmark("BM_BaselineHelp", BM_BaselineHelp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);
    benchmark::RegisterBenchmark("BM_BaselineFirstFrame", BM_BaselineFirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(40);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
