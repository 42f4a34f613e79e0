#pragma once
// The front end of `arena`: command-line options, the frame loops over
// engine::Engine::Step (headless at a fixed dt, or a desktop window fed the
// real time between frames), and the hook through which the app registers
// its scenes and services before the first scene loads.
//
//   arena::SetAppSetup([](engine::Engine& e, const arena::AppOptions& o) {
//     e.RegisterScene("Boot", BuildBoot);   // build index 0 starts first
//     e.RegisterScene("LoginScene", BuildLogin);
//   });
//   return arena::RunApp(options);
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace arena {

class Script;

struct AppOptions {
  bool help = false;
  bool headless = false;
  double dt = 1.0 / 60;     // the fixed step of the headless loop
  int64_t frames = -1;      // headless: stop after this many frames (-1: no limit)
  double seconds = -1;      // headless: stop after this much frame time (-1: no limit)
  std::string script;       // a script file to drive the run
  std::string scene;        // the first scene (default: build index 0)
  std::optional<uint32_t> seed;
  std::string server;       // game server base URL, for the platform layer
  std::string dataDir;      // app data folder, for the platform layer
  std::string configFile;   // settings file of the app
  bool demo = false;         // the engine's demo scenes instead of the app
  // Headless frames paced to the wall clock. ParseOptions sets it for every
  // headless run but a --fixed-step one that has something to stop it.
  bool realtime = false;
  bool fixedStep = false;   // --fixed-step: headless frames as fast as they go
  bool fresh = false;       // --fresh: an empty data folder of its own for this run
  std::string screenshotDir;  // where relative screenshot names go
  float dpi = 0;              // --dpi: what Screen::dpi reads (0: the display's, or the default headless)
  // Scripts run to their end first, each as a run of its own on the same data
  // folder (a script's "# before:" lines), so a script can start from a saved session.
  std::vector<std::string> before;
};

// What a script asks of its run, from the comment lines at its top:
//   # options: --scene Cricket --seed 5
//   # before: signin.script        (a path beside the script)
struct ScriptHeader {
  std::vector<std::string> options;
  std::vector<std::string> before;
};
ScriptHeader ReadScriptHeader(const std::string& path);
// ParseOptions with a script's header applied: its options first, so the
// command line's own win, and its before-scripts.
std::string ParseOptionsWithScript(const std::vector<std::string>& args, AppOptions& out);

// Called between the runs of one program (a before-script's and the next),
// and on the way out; the app's teardown of what outlives an engine.
void SetRunTeardown(std::function<void()> teardown);

// Set by SIGINT, SIGTERM or SIGHUP: the loops end the run as if it had quit,
// so what the run must clean up (a --fresh folder) is cleaned up.
bool StopRequested();

// Parses argv into `out`. Returns an empty string, or what is wrong.
std::string ParseOptions(const std::vector<std::string>& args, AppOptions& out);
std::string HelpText();

// Registers the app's scenes and services into a fresh engine. The last call wins.
using AppSetup = std::function<void(engine::Engine&, const AppOptions&)>;
void SetAppSetup(AppSetup setup);
const AppSetup& GetAppSetup();

// Exit codes of a run.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Prepares an engine for a run: the setup, the seed, the first scene.
// Returns an empty string, or why the run cannot start.
std::string PrepareEngine(engine::Engine& engine, const AppOptions& options);

// Steps the engine at options.dt until the script ends, a stop is reached or
// the app quits. Without a script or a stop it runs until the app quits.
int RunHeadless(engine::Engine& engine, const AppOptions& options, Script* script);
// PrepareEngine, then RunHeadless; a bad start is reported and exits kExitUsage.
int StartHeadless(engine::Engine& engine, const AppOptions& options, Script* script);
// The same loop in a window, opened before PrepareEngine so the first scene
// already reads the display's dpi; falls back to StartHeadless, with a
// message, when no display can be opened.
int RunWindow(engine::Engine& engine, const AppOptions& options, Script* script);

// The whole program after parsing: engine, setup, script, loop.
int RunApp(const AppOptions& options);

}  // namespace arena
