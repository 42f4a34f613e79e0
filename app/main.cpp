#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/DemoScene.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  arena::AppOptions options;
  if (std::string error = arena::ParseOptions(args, options); !error.empty()) {
    std::cerr << "arena: " << error << "\n";
    return arena::kExitUsage;
  }
  // The demo scenes stand in until the app registers its own.
  arena::SetAppSetup(arena::DemoSetup);
  return arena::RunApp(options);
}
