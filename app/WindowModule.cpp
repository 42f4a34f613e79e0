// The window module's entry: the program loads this module (SDL, OpenGL and
// their libraries with it) only when a run opens a window.
#include "app/App.h"

extern "C" __attribute__((visibility("default"))) int arena_run_window(engine::Engine* engine,
                                                                        const arena::AppOptions* options,
                                                                        arena::Script* script) {
  return arena::RunWindow(*engine, *options, script);
}
