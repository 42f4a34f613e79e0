/*
 * Runs a text script against the engine, spread over as many frames as its lines need. Parse
 * splits the text into words and has Validate check each line, so that Run can index the arguments
 * without testing for them. The caller then calls Advance before each engine step; it works
 * through lines until one yields, and that same line is run again on the next call. The position
 * and the waiting flag carry a line across frames. The first failure is kept and ends the run for
 * good.
 */
#include "app/Script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/input/InputDriver.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIDraw.h"

namespace arena {

using engine::KeyCode;

namespace {

constexpr double kDefaultWaitForTimeout = 10;

// A carriage return counts as a space, so lines ending in CRLF lose it in Trim. A newline is not
// listed because Parse has already split on it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Takes the next word, or a "quoted run", off the front of `s`.
// Returns false on an unterminated quote.
bool NextToken(std::string_view& s, std::string& out, bool& any) {
  s = Trim(s);
  out.clear();
  // `any` tells an empty quoted word from the end of the line; both leave `out` empty.
  any = !s.empty();
  if (!any) return true;
  if (s.front() == '"') {
    size_t close = s.find('"', 1);
    if (close == std::string_view::npos) return false;
    out = std::string(s.substr(1, close - 1));
    s.remove_prefix(close + 1);
    return true;
  }
  size_t end = 0;
  while (end < s.size() && !IsSpace(s[end])) ++end;
  out = std::string(s.substr(0, end));
  s.remove_prefix(end);
  return true;
}

// The rest of a line as TEXT: as written, or the inside of one quoted run.
std::string RestAsText(std::string_view s) {
  s = Trim(s);
  // The size test keeps a lone quote mark from being taken as both ends. Spaces inside the quotes
  // survive, which is how a TEXT can begin or end with one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

// Accepts a word only when strtod uses all of it and the value is finite: "1.5" passes, while
// "1.5s", "inf" and the overflowing "1e999" are refused. On failure `out` keeps its old value.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

double Number(const std::string& s) {
  double v = 0;
  ParseNumber(s, v);
  return v;
}

// Key names as a script writes them: letters, digits and a few words.
bool KeyFromName(std::string_view name, KeyCode& out) {
  std::string n;
  for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
    // Relies on A to Z being consecutive in KeyCode: "c" is A + 2. Digits count from Alpha0 in the
    // same way.
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    return true;
  }
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
    out = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    return true;
  }
  static const std::pair<const char*, KeyCode> kNames[] = {
      {"space", KeyCode::Space},         {"return", KeyCode::Return},
      {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},
      {"back", KeyCode::Escape},         {"tab", KeyCode::Tab},
      {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
      {"up", KeyCode::UpArrow},          {"down", KeyCode::DownArrow},
      {"left", KeyCode::LeftArrow},      {"right", KeyCode::RightArrow},
      {"shift", KeyCode::LeftShift},     {"control", KeyCode::LeftControl},
      {"ctrl", KeyCode::LeftControl},    {"alt", KeyCode::LeftAlt},
  };
  for (auto& [word, key] : kNames)
    if (n == word) { out = key; return true; }
  return false;
}

// Checks a parsed line; returns the reason it is wrong, or empty.
std::string Validate(const Script::Line& l) {
  const auto& a = l.args;
  auto count = [&](size_t lo, size_t hi, const char* usage) -> std::string {
    if (a.size() < lo || a.size() > hi) return std::string("usage: ") + usage;
    return {};
  };
  // An argument that was left out passes, so the optional SECONDS and TIMEOUT need no test of
  // their own; `count` has already refused lines that lack a required one.
  auto number = [&](size_t i, const char* what, bool nonNegative) -> std::string {
    double v = 0;
    if (i < a.size() && (!ParseNumber(a[i], v) || (nonNegative && v < 0)))
      return std::string(what) + " is not " + (nonNegative ? "a number of 0 or more" : "a number") + ": '" + a[i] + "'";
    return {};
  };
  std::string e;
  const std::string& c = l.command;
  if (c == "tap") return count(1, 1, "tap PATH");
  if (c == "back") return count(0, 0, "back");
  if (c == "dump") return count(0, 1, "dump [PATH]");
  if (c == "screenshot") return count(1, 1, "screenshot FILE");
  if (c == "scene") return count(1, 1, "scene NAME");
  if (c == "type") return count(2, 2, "type PATH TEXT");
  if (c == "expect") {
    if (!(e = count(2, 2, "expect PATH TEXT")).empty()) return e;
    // An empty TEXT would be found in any text, so the line would prove nothing.
    return a[1].empty() ? "usage: expect PATH TEXT" : "";
  }
  if (c == "key") {
    if (!(e = count(1, 1, "key NAME")).empty()) return e;
    KeyCode k;
    return KeyFromName(a[0], k) ? "" : "unknown key '" + a[0] + "'";
  }
  if (c == "wait") {
    if (!(e = count(1, 1, "wait SECONDS")).empty()) return e;
    return number(0, "SECONDS", true);
  }
  if (c == "waitfor") {
    if (!(e = count(1, 2, "waitfor PATH [TIMEOUT]")).empty()) return e;
    return number(1, "TIMEOUT", true);
  }
  if (c == "drag") {
    if (!(e = count(3, 4, "drag PATH DX DY [SECONDS]")).empty()) return e;
    if (!(e = number(1, "DX", false)).empty()) return e;
    if (!(e = number(2, "DY", false)).empty()) return e;
    return number(3, "SECONDS", true);
  }
  return "unknown command '" + c + "'";
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, std::string* error) {
  Script script;
  int number = 0;
  for (size_t pos = 0; pos <= text.size();) {
    size_t nl = text.find('\n', pos);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view rest = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (rest.empty() || rest.front() == '#') continue;
    Line line;
    line.number = number;
    auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(number) + ": " + why;
      return std::nullopt;
    };
    bool any = false;
    // The result can be ignored: an unclosed quote leaves `rest` at the quote, so the first
    // NextToken in the loop below fails on it and reports it.
    NextToken(rest, line.command, any);
    const bool takesText = line.command == "type" || line.command == "expect";
    std::string token;
    while (true) {
      if (takesText && line.args.size() == 1) {
        // `type` with nothing after the path gets an empty text; `expect` is left with one
        // argument, and Validate answers with its usage.
        if (!Trim(rest).empty() || line.command == "type") line.args.push_back(RestAsText(rest));
        break;
      }
      if (!NextToken(rest, token, any)) return fail("a quote is not closed");
      if (!any) break;
      line.args.push_back(token);
    }
    if (std::string why = Validate(line); !why.empty()) return fail(why);
    script.lines_.push_back(std::move(line));
  }
  return script;
}

// Reads the file whole and leaves the checks to Parse. An empty file gives a script with no lines,
// which Advance reports as Done at once.
std::optional<Script> Script::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), error);
}

void Script::Print(std::string_view text) {
  // An installed output gets the text exactly as given; the added newline and the flush are for
  // stdout alone.
  if (out_) {
    out_(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
  std::fflush(stdout);
}

Script::Step Script::Fail(const Line& line, std::string reason) {
  failure_ = "line " + std::to_string(line.number) + ": " + line.command + ": " + reason;
  return Step::Fail;
}

Script::Status Script::Advance(engine::Engine& engine) {
  if (!failure_.empty()) return Status::Failed;
  while (at_ < lines_.size()) {
    Step s = Run(engine, lines_[at_]);
    if (s == Step::Fail) return Status::Failed;
    if (s == Step::Yield) return Status::Running;
    // Cleared between lines, or the next input line would take its action as already queued and
    // skip it.
    waiting_ = false;
    ++at_;
  }
  return Status::Done;
}

Script::Step Script::Run(engine::Engine& engine, const Line& l) {
  const double now = engine.clock.realtimeSinceStartup;
  const std::string& c = l.command;
  const auto& a = l.args;
  engine::InputDriver input;

  // An input action is queued once, then the line holds until it has played out.
  auto act = [&](auto&& queue) -> Step {
    if (!waiting_) {
      if (std::string why = queue(); !why.empty()) return Fail(l, why);
      waiting_ = true;
      return Step::Yield;
    }
    return engine::InputDriver::pendingFrames() > 0 ? Step::Yield : Step::Next;
  };

  if (c == "tap") {
    return act([&] {
      auto r = input.Tap(a[0]);
      return r ? std::string() : r.reason;
    });
  }
  if (c == "drag") {
    return act([&] {
      float secs = a.size() > 3 ? static_cast<float>(Number(a[3])) : 0.2f;
      auto r = input.Drag(a[0], {static_cast<float>(Number(a[1])), static_cast<float>(Number(a[2]))}, secs);
      return r ? std::string() : r.reason;
    });
  }
  if (c == "type") {
    return act([&] {
      auto r = input.Type(a[0], a[1]);
      return r ? std::string() : r.reason;
    });
  }
  if (c == "back") {
    return act([&] {
      input.PressBack();
      return std::string();
    });
  }
  if (c == "key") {
    return act([&] {
      KeyCode k = KeyCode::None;
      KeyFromName(a[0], k);
      input.PressKey(k);
      return std::string();
    });
  }
  if (c == "wait") {
    // The deadline is set on the first pass alone; setting it on each frame would keep pushing it
    // ahead. A 2 s wait first run at 5.0 ends on the first frame from 7.0, and `wait 0` passes
    // without a frame.
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + Number(a[0]);
    }
    // a little slack so that 1 s at a step of 0.1 s is 10 frames
    return now + 1e-9 >= waitUntil_ ? Step::Next : Step::Yield;
  }
  if (c == "waitfor") {
    if (!waiting_) {
      waiting_ = true;
      waitUntil_ = now + (a.size() > 1 ? Number(a[1]) : kDefaultWaitForTimeout);
    }
    // Looked up before the deadline is tested, so an object that turns up on the last frame still
    // counts, and a timeout of 0 is a single check.
    if (engine::GameObject::Find(a[0])) return Step::Next;
    if (now + 1e-9 >= waitUntil_) return Fail(l, "'" + a[0] + "' did not become active in time");
    return Step::Yield;
  }
  if (c == "expect") {
    // Checks once and does not wait: an object or text that takes some frames to appear needs a
    // `wait` or `waitfor` line first.
    engine::GameObject* go = engine::GameObject::Find(a[0]);
    if (!go) return Fail(l, "no active object '" + a[0] + "'");
    auto texts = TextsOf(go);
    if (TextMatches(texts, a[1])) return Step::Next;
    std::string seen;
    for (auto& t : texts) seen += (seen.empty() ? "\"" : ", \"") + t + "\"";
    return Fail(l, "'" + a[0] + "' shows " + (seen.empty() ? std::string("no text") : seen) +
                       ", not \"" + a[1] + "\"");
  }
  if (c == "dump") {
    if (a.empty()) {
      Print(engine::DumpUITree());
      return Step::Next;
    }
    engine::GameObject* go = engine::GameObject::Find(a[0]);
    if (!go) return Fail(l, "no active object '" + a[0] + "'");
    std::string out;
    for (auto& t : TextsOf(go)) out += a[0] + ": " + t + "\n";
    Print(out.empty() ? a[0] + ": (no text)\n" : out);
    return Step::Next;
  }
  if (c == "screenshot") {
    if (!screenshot_) {
      // Not a failure, so a script with screenshots can also run headless.
      Print("line " + std::to_string(l.number) + ": screenshot skipped: there is no window");
      return Step::Next;
    }
    if (std::string why = screenshot_(a[0]); !why.empty()) return Fail(l, why);
    return Step::Next;
  }
  if (c == "scene") {
    if (!waiting_) {
      // Checked here because Validate has no engine to ask. The flag set below makes the second
      // pass move on instead of loading the scene again.
      if (!engine.HasScene(a[0])) return Fail(l, "no scene named '" + a[0] + "'");
      engine.LoadScene(a[0]);
      waiting_ = true;
      return Step::Yield;  // the load takes effect at the end of the next frame
    }
    return Step::Next;
  }
  return Fail(l, "unknown command");
}

// A null object gives an empty list, and disabled Texts are left out. The strings keep their
// marks; TextMatches strips them when it compares.
std::vector<std::string> TextsOf(const engine::GameObject* go) {
  std::vector<std::string> out;
  if (!go) return out;
  for (engine::Text* t : go->GetComponentsInChildren<engine::Text>()) {
    if (!t->enabled()) continue;
    out.push_back(t->text);
  }
  return out;
}

// Looks in the raw text first, so marks can be matched too, then in the stripped one: "Taps: 3" is
// found in "<b>Taps</b>: 3" only by the second search. Case matters, and an empty list does not
// match.
bool TextMatches(const std::vector<std::string>& texts, std::string_view wanted) {
  for (const std::string& t : texts) {
    if (t.find(wanted) != std::string::npos) return true;
    if (engine::RichText::Strip(t).find(wanted) != std::string::npos) return true;
  }
  return false;
}

}  // namespace arena
