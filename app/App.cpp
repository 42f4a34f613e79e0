/*
 * Turns command-line words into AppOptions and carries one program run from there to an exit code.
 * ParseOptionsWithScript parses once to find the script, then again with that script's header
 * options put in front. RunApp takes the result, calls itself for a --fresh folder and for
 * before-scripts, and then builds the engine that PrepareEngine fills before the loop steps it.
 * The setup hook, the teardown hook, the stop flag and the fresh folder's name are process-wide,
 * so they carry over from one run to the next.
 */
#include "app/App.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Script.h"
#include "engine/media/Screen.h"

namespace arena {

namespace {

AppSetup& SetupSlot() {
  static AppSetup setup;
  return setup;
}

std::function<void()>& TeardownSlot() {
  static std::function<void()> teardown;
  return teardown;
}

// Nothing sets this back to false, so once a signal arrives the runs still to come in this process
// also end at their first stop check.
std::atomic<bool> g_stop{false};
extern "C" void OnStopSignal(int) { g_stop = true; }

// The --fresh folder of this process, removed on the way out however the run
// ends: its end, a stop signal, or exit() from a library (the X server gone).
std::string& FreshFolder() {
  static std::string folder;
  return folder;
}
// Runs both from RunApp and at exit. Clearing the name makes the second call do nothing, and the
// error_code overload keeps a failed removal from throwing while the process ends.
void RemoveFreshFolder() {
  std::string& f = FreshFolder();
  if (f.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(f, ec);
  f.clear();
}

// Takes as the host what lies between the scheme and the first slash, question mark or hash, or
// the whole rest if there is none. A port stays part of that text and is not checked, but a port
// with no host before it is refused. The scheme must be in lower case.
bool IsServerAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://"}) {
    const std::string s(scheme);
    if (url.rfind(s, 0) != 0) continue;
    const std::string rest = url.substr(s.size());
    const size_t end = rest.find_first_of("/?#");
    const std::string host = rest.substr(0, end);
    return !host.empty() && host.find_first_of(" \t@") == std::string::npos && host[0] != ':';
  }
  return false;
}

// The end pointer must reach the end of the text, so "1.5x" fails. strtod also accepts "inf" and
// "nan" and turns an overflow into infinity, which the finite check refuses. On failure `out`
// keeps its old value.
bool ParseDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// from_chars takes no leading space or plus sign and reports a number too large for Int as an
// error. With "12a" it stores 12 before the end check fails, so callers must use `out` after a
// true result alone.
template <class Int>
bool ParseInt(const std::string& s, Int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

std::string HelpText() {
  return "usage: arena [options]\n"
         "  --help               show this list\n"
         "  --headless           run without a window, frames in step with the wall clock\n"
         "  --fixed-step         headless: step frames as fast as they go (with --frames,\n"
         "                       --seconds or --script; for scripted servers)\n"
         "  --dt SECONDS         frame time of the headless run (default 1/60)\n"
         "  --frames N           headless: stop after N frames\n"
         "  --seconds S          headless: stop after S seconds of frame time\n"
         "  --script FILE        drive the run from a script; its end ends the run\n"
         "  --scene NAME         start in this scene instead of the start-up scene\n"
         "  --seed N             seed the random numbers\n"
         "  --server URL         game server base address (else ARENA_SERVER_URL, the\n"
         "                       config file's \"server_url\", or a local sandbox server)\n"
         "  --config FILE        settings file (server_url, analytics_key, video_game_id)\n"
         "  --demo               run the engine's demo scenes instead of the app\n"
         "  --data-dir DIR       folder for the app's saved data\n"
         "  --fresh              start from an empty data folder, removed at the end\n"
         "  --screenshot-dir DIR folder for screenshots named without a folder\n"
         "  --dpi N              dots per inch the games read (Screen.dpi) instead of the\n"
         "                       display's (headless default 320)\n"
         "Script lines: tap PATH | drag PATH DX DY [SECONDS] | type PATH TEXT |\n"
         "  back | key NAME | wait SECONDS | waitfor PATH [TIMEOUT] |\n"
         "  expect PATH TEXT | dump [PATH] | screenshot FILE | scene NAME | # comment\n";
}

// Writes fields as it goes, so after an error `out` holds what came before the bad option. A
// repeated option with a value overwrites the earlier one, which ParseOptionsWithScript relies on;
// a flag once given cannot be turned off again.
std::string ParseOptions(const std::vector<std::string>& args, AppOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool hasInline = false;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first equals sign, so "--scene=a=b" gives the option "--scene" and the value
      // "a=b".
      if (auto eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasInline = true;
      }
    }
    // Without an inline value the next argument is taken whatever it looks like, so "--seconds -1"
    // reaches the range check. Moving `i` on keeps the loop from reading that value as an option.
    auto needValue = [&](std::string& v) -> bool {
      if (hasInline) { v = value; return true; }
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    auto flag = [&](bool& b) -> std::string {
      if (hasInline) return arg + " takes no value";
      b = true;
      return {};
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      if (auto e = flag(out.help); !e.empty()) return e;
    } else if (arg == "--realtime") {  // the default now; kept for older command lines
      // The flag lands in a throwaway variable; the call is there to refuse a value, as in
      // "--realtime=1".
      bool paced = false;
      if (auto e = flag(paced); !e.empty()) return e;
    } else if (arg == "--fixed-step") {
      if (auto e = flag(out.fixedStep); !e.empty()) return e;
    } else if (arg == "--fresh") {
      if (auto e = flag(out.fresh); !e.empty()) return e;
    } else if (arg == "--demo") {
      if (auto e = flag(out.demo); !e.empty()) return e;
    } else if (arg == "--headless") {
      if (auto e = flag(out.headless); !e.empty()) return e;
    } else if (arg == "--dt") {
      double d = 0;
      if (!needValue(v) || !ParseDouble(v, d) || d <= 0 || d > 1) return "--dt needs a time in seconds, above 0 and at most 1";
      out.dt = d;
    } else if (arg == "--frames") {
      int64_t n = 0;
      if (!needValue(v) || !ParseInt(v, n) || n < 0) return "--frames needs a whole number, 0 or more";
      out.frames = n;
    } else if (arg == "--seconds") {
      double d = 0;
      if (!needValue(v) || !ParseDouble(v, d) || d < 0) return "--seconds needs a time in seconds, 0 or more";
      out.seconds = d;
    } else if (arg == "--dpi") {
      double d = 0;
      if (!needValue(v) || !ParseDouble(v, d) || d <= 0 || d > 10000) return "--dpi needs dots per inch, above 0";
      out.dpi = static_cast<float>(d);
    } else if (arg == "--seed") {
      // The 32-bit type does the range check: 4294967296 does not fit, so ParseInt fails.
      uint32_t n = 0;
      if (!needValue(v) || !ParseInt(v, n)) return "--seed needs a whole number from 0 to 4294967295";
      out.seed = n;
    } else if (arg == "--script" || arg == "--scene" || arg == "--server" || arg == "--data-dir" ||
               arg == "--screenshot-dir" || arg == "--config") {
      if (!needValue(v) || v.empty()) return arg + " needs a value";
      if (arg == "--script") out.script = v;
      else if (arg == "--scene") out.scene = v;
      else if (arg == "--server") {
        if (!IsServerAddress(v)) return "--server needs an http:// or https:// address with a host, not '" + v + "'";
        out.server = v;
      }
      else if (arg == "--data-dir") out.dataDir = v;
      else if (arg == "--config") out.configFile = v;
      else out.screenshotDir = v;
    } else {
      return "unknown option '" + args[i] + "' (see --help)";
    }
  }
  // Checked after the loop so the order of the two options does not matter, nor whether one came
  // from a script's header.
  if (out.fresh && !out.dataDir.empty()) return "--fresh and --data-dir exclude each other";
  // A server answers in wall-clock time, so frames keep in step with it unless
  // asked not to; a run with nothing to stop it is paced either way, so it
  // never spins a core.
  const bool hasStop = out.frames >= 0 || out.seconds >= 0 || !out.script.empty();
  // A limit of 0 counts as a stop: --headless --fixed-step --frames 0 is unpaced, while --headless
  // --fixed-step alone stays paced.
  out.realtime = out.headless && !(out.fixedStep && hasStop);
  return {};
}

// The header ends at the first line that is blank or does not start with a hash. A file that
// cannot be opened gives an empty header; RunApp reports it when it loads the script.
ScriptHeader ReadScriptHeader(const std::string& path) {
  ScriptHeader h;
  std::ifstream in(path);
  std::string line;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '#') break;
    auto value = [&](const char* key) -> std::optional<std::string> {
      // The match is exact: one space between the hash and the key, or the line counts as a plain
      // comment.
      const std::string k = std::string("# ") + key;
      if (line.rfind(k, 0) != 0) return std::nullopt;
      return line.substr(k.size());
    };
    if (auto v = value("options:")) {
      std::istringstream words(*v);
      for (std::string w; words >> w;) h.options.push_back(w);
    } else if (auto b = value("before:")) {
      std::istringstream words(*b);
      std::string file;
      // One path is read per line, and several lines add up in order. An absolute path replaces
      // the folder when the two are joined.
      if (words >> file) h.before.push_back((folder / file).string());
    }
  }
  return h;
}

std::string ParseOptionsWithScript(const std::vector<std::string>& args, AppOptions& out) {
  AppOptions first;
  if (std::string e = ParseOptions(args, first); !e.empty() || first.script.empty()) {
    out = first;
    return e;
  }
  // With "--seed 5" in the header and "--seed 9" on the command line, the joined list ends in 9,
  // so 9 wins. The same order keeps the header from switching to another script.
  const ScriptHeader h = ReadScriptHeader(first.script);
  std::vector<std::string> all = h.options;
  all.insert(all.end(), args.begin(), args.end());
  out = AppOptions{};
  // The command line passed on its own above, so an error here comes from the header or from
  // combining the two; hence the script's name in front.
  if (std::string e = ParseOptions(all, out); !e.empty()) return first.script + ": " + e;
  out.before = h.before;
  return {};
}

void SetRunTeardown(std::function<void()> teardown) { TeardownSlot() = std::move(teardown); }

bool StopRequested() { return g_stop; }

void SetAppSetup(AppSetup setup) { SetupSlot() = std::move(setup); }
const AppSetup& GetAppSetup() { return SetupSlot(); }

// The order matters: the dpi is set before code that may read it, the setup registers the scenes
// looked up below, and the seed follows the setup so that random draws made there do not shift
// what the first scene gets.
std::string PrepareEngine(engine::Engine& e, const AppOptions& o) {
  if (o.dpi > 0) engine::Screen::SetDpi(o.dpi);
  if (const AppSetup& setup = GetAppSetup()) setup(e, o);
  if (o.seed) engine::Random::InitState(*o.seed);
  std::string first = o.scene;
  if (first.empty()) {
    if (e.sceneCount() == 0) return "no scene is registered";
    first = e.SceneNameAt(0);
  } else if (!e.HasScene(first)) {
    std::string known;
    for (int i = 0; i < e.sceneCount(); ++i) known += (i ? ", " : "") + e.SceneNameAt(i);
    return "no scene named '" + first + "' (known: " + known + ")";
  }
  e.LoadSceneNow(first);
  return {};
}

int RunHeadless(engine::Engine& e, const AppOptions& o, Script* script) {
  int64_t frame = 0;
  // Paced frames are due at a time counted from here, not from the previous frame, so delays do
  // not add up: at 1/60, frame 60 is due one second in. A late frame finds its time already past
  // and does not wait.
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    const bool lastFrameDone = o.frames >= 0 && frame >= o.frames;
    if (o.realtime && !lastFrameDone) {
      // A peer such as a server answers in wall-clock time: keep the fixed
      // steps from running ahead of it (no wait once the last frame is done).
      std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(frame * o.dt)));
    }
    if (script) {
      // The script advances before the limits are checked, so one that finishes on the state left
      // by the last allowed frame still counts as done.
      Script::Status st = script->Advance(e);
      if (st == Script::Status::Done) return kExitOk;
      if (st == Script::Status::Failed) {
        std::cerr << "script " << o.script << ": " << script->failure() << "\n";
        return kExitFailed;
      }
    }
    // A quit or a stop signal is a good end even when the script has steps left, unlike running
    // into a frame or time limit.
    if (e.quitRequested() || StopRequested()) return kExitOk;
    if (o.frames >= 0 && frame >= o.frames) break;
    // a small tolerance so that --seconds 1 at dt 0.1 is 10 frames, not 11
    if (o.seconds >= 0 && e.clock.realtimeSinceStartup + 1e-9 >= o.seconds) break;
    e.Step(o.dt);
    ++frame;
  }
  if (script) {
    std::cerr << "script " << o.script << ": the run stopped before the script ended\n";
    return kExitFailed;
  }
  return kExitOk;
}

// Loads the script before making folders or running before-scripts, so a bad script fails with
// nothing started.
int RunApp(const AppOptions& o) {
  if (o.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
  }
  std::optional<Script> script;
  if (!o.script.empty()) {
    std::string error;
    script = Script::Load(o.script, &error);
    if (!script) {
      std::cerr << "script " << o.script << ": " << error << "\n";
      return kExitUsage;
    }
  }
  if (o.fresh) {
    // A folder of its own, never one that may hold someone's data, so the
    // end of the run can remove it whole.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // mkdtemp writes the chosen name over the X's, so it needs this writable string, which
    // afterwards holds the real path.
    std::string pattern = (base / "arena-fresh-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
      std::cerr << "arena: --fresh: no temporary folder could be made\n";
      return kExitFailed;
    }
    // The string must exist before atexit is called: exit handlers and static destructors run in
    // reverse order, so it is still alive when RemoveFreshFolder reads it.
    FreshFolder() = pattern;
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      std::atexit(RemoveFreshFolder);
      // By default these signals end the process without running exit handlers, which would leave
      // the folder behind.
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnStopSignal);
    }
    AppOptions inFresh = o;
    inFresh.fresh = false;
    inFresh.dataDir = pattern;
    // The inner call takes the before-scripts with it, so they share this folder with the main
    // run. Its engine is gone by the time the folder is removed.
    int code = RunApp(inFresh);
    RemoveFreshFolder();
    return code;
  }
  for (const std::string& first : o.before) {
    AppOptions b = o;
    // Without this the inner call would start the same list again and never end.
    b.before.clear();
    b.script = first;
    std::cerr << "arena: running " << first << " first\n";
    const int code = RunApp(b);
    // Comes before the exit code check so that a failed run is torn down as well.
    if (TeardownSlot()) TeardownSlot()();
    if (code != kExitOk) return code;
  }
  // Made after the before-runs have returned, so two engines do not exist at once. It is declared
  // after the script, so it is destroyed first and the script outlives it.
  engine::Engine e;
  Script* s = script ? &*script : nullptr;
  return o.headless ? StartHeadless(e, o, s) : RunWindow(e, o, s);
}

int StartHeadless(engine::Engine& e, const AppOptions& o, Script* script) {
  if (std::string error = PrepareEngine(e, o); !error.empty()) {
    std::cerr << "arena: " << error << "\n";
    return kExitUsage;
  }
  return RunHeadless(e, o, script);
}

}  // namespace arena
