// The program's RunWindow: loads the window module that sits beside the
// program, so a headless run never loads SDL, OpenGL, X11, Wayland or the
// sound libraries. A module that cannot be loaded runs headless, as a window
// that cannot be opened does.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/App.h"

namespace arena {

namespace {

using RunWindowEntry = int (*)(engine::Engine*, const AppOptions*, Script*);

std::string ModulePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ((ec ? std::filesystem::path() : self.parent_path()) / "arena_window.so").string();
}

}  // namespace

int RunWindow(engine::Engine& engine, const AppOptions& options, Script* script) {
  const std::string path = ModulePath();
  // Kept loaded to the end: SDL's threads and atexit handlers live in it.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  auto entry = module ? reinterpret_cast<RunWindowEntry>(dlsym(module, "arena_run_window")) : nullptr;
  if (!entry) {
    const char* why = dlerror();
    std::cerr << "arena: the window module " << path << " cannot be loaded (" << (why ? why : "no entry")
              << "); running headless\n";
    return StartHeadless(engine, options, script);
  }
  return entry(&engine, &options, script);
}

}  // namespace arena
