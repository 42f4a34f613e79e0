// Built when the window libraries are missing: every run is headless.
#include <iostream>

#include "app/App.h"

namespace arena {

int RunWindow(engine::Engine& engine, const AppOptions& options, Script* script) {
  std::cerr << "arena: built without a window; running headless\n";
  return StartHeadless(engine, options, script);
}

}  // namespace arena
