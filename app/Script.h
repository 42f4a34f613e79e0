#pragma once
// Scripted runs: plain-text lines that drive the app through its input, for
// reproducing bugs and for end-to-end tests.
//
//   # comment
//   tap PATH                      click the object at a name path
//   drag PATH DX DY [SECONDS]     press on it and move by (DX, DY) canvas units
//   type PATH TEXT...             type into an input field
//   back                          the device Back key (Escape on desktop)
//   key NAME                      a named key ("space", "return", "a", ...)
//   wait SECONDS                  let frames run for that long
//   waitfor PATH [TIMEOUT]        until the object is active (default 10 s)
//   expect PATH TEXT...           its Text, or one below it, equals or contains TEXT
//   dump [PATH]                   the active UI tree, or one object's texts
//   screenshot FILE               a PNG of the window (skipped without one)
//   scene NAME                    load a scene
//
// A PATH or TEXT may be written in double quotes to keep spaces. A failing
// line stops the run with its line number and the reason.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace arena {

class Script {
 public:
  struct Line {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // PATH and numbers; TEXT is the last, whole
  };

  // Checks every line before anything runs. On a bad line returns nothing and
  // sets `error` to "line N: reason".
  static std::optional<Script> Parse(std::string_view text, std::string* error);
  static std::optional<Script> Load(const std::string& path, std::string* error);

  enum class Status { Running, Done, Failed };
  // Runs lines until one has to let a frame pass. Call before each Step.
  Status Advance(engine::Engine& engine);
  // "line N: reason" once Advance returned Failed.
  const std::string& failure() const { return failure_; }

  // Saves the window to a PNG; returns an empty string or the reason it failed.
  using ScreenshotFn = std::function<std::string(const std::string& file)>;
  void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }
  // Where `dump` and notes go (stdout by default).
  void SetOutput(std::function<void(std::string_view)> out) { out_ = std::move(out); }

  const std::vector<Line>& lines() const { return lines_; }

 private:
  enum class Step { Next, Yield, Fail };
  Step Run(engine::Engine& engine, const Line& line);
  Step Fail(const Line& line, std::string reason);
  void Print(std::string_view text);

  std::vector<Line> lines_;
  size_t at_ = 0;
  // the line waiting across frames
  bool waiting_ = false;
  double waitUntil_ = 0;
  std::string failure_;
  ScreenshotFn screenshot_;
  std::function<void(std::string_view)> out_;
};

// The texts an expect line compares with: the object's Text and the Texts of
// its active children, in hierarchy order, each as written and without marks.
std::vector<std::string> TextsOf(const engine::GameObject* go);
// Whether one of the texts equals or contains `wanted`.
bool TextMatches(const std::vector<std::string>& texts, std::string_view wanted);

}  // namespace arena
