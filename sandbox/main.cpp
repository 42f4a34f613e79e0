// arena-sandbox [--port N] [--data DIR] [--state FILE]: serves the sandbox game
// server on loopback until interrupted; with --state its players and sessions
// outlive a restart.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "sandbox/Sandbox.h"

int main(int argc, char** argv) {
  int port = 0;
  std::string data = arena::sandbox::Sandbox::DefaultDataDir();
  std::string stateFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else if (arg == "--state" && i + 1 < argc) {
      stateFile = argv[++i];
    } else {
      std::fprintf(stderr, "usage: arena-sandbox [--port N] [--data DIR] [--state FILE]\n");
      return arg == "--help" || arg == "-h" ? 0 : 2;
    }
  }
  // Block the stop signals before the listener threads start, so that only
  // sigwait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  try {
    arena::sandbox::Sandbox sandbox(data);
    sandbox.SetStateFile(stateFile);
    if (sandbox.Start(port) < 0) {
      std::fprintf(stderr, "arena-sandbox: cannot listen on 127.0.0.1:%d\n", port);
      return 1;
    }
    std::printf("arena-sandbox serving %s (data: %s, state: %s)\n", sandbox.BaseUrl().c_str(), data.c_str(),
                stateFile.empty() ? "memory only" : stateFile.c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&stopSignals, &received);
    sandbox.Stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "arena-sandbox: %s\n", e.what());
    return 1;
  }
  return 0;
}
