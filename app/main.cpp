/*
 * Parses the arguments, picks the demo or client setup, runs the app and returns its exit code; a
 * parse error ends with kExitUsage before any setup is chosen.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ClientSetup.h"
#include "app/DemoScene.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  arena::AppOptions options;
  if (std::string error = arena::ParseOptionsWithScript(args, options); !error.empty()) {
    std::cerr << "arena: " << error << "\n";
    return arena::kExitUsage;
  }
  if (options.demo) arena::SetAppSetup(arena::DemoSetup);
  else arena::SetAppSetup(arena::ClientSetup);
  // Set before RunApp, which blocks until the run ends.
  arena::SetRunTeardown(arena::StopClientSetup);
  int code = arena::RunApp(options);
  arena::StopClientSetup();
  return code;
}
