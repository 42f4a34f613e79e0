#pragma once
// Scripted input for tests and the script runner. Every action queues raw
// events through InputService, so they take effect at the next frame and
// travel the same path as a finger: a tap hits whatever is on top, and a
// button under a blocking overlay does not click.
//
//   InputDriver in;
//   ASSERT_TRUE(in.Tap("Canvas/Popup/OkButton"));  // result carries a reason on failure
//   engine.Step(0.02);                              // press
//   engine.Step(0.02);                              // release -> click
#include <string>
#include <string_view>

#include "engine/input/Input.h"

namespace engine {

struct DriveResult {
  bool ok = false;
  std::string reason;  // why not, when !ok
  explicit operator bool() const { return ok; }
};

class InputDriver {
 public:
  // Taps the centre of the active object at a name path: press next frame,
  // release the frame after. Fails (and queues nothing) when the object is
  // missing, inactive, has no rectangle, is off screen or covered by another
  // raycast target. A tap on a non-interactable button is delivered but
  // reported as failed.
  DriveResult Tap(std::string_view path);
  DriveResult TapAt(Vector2 point);
  // Press, move by `delta` over `seconds` (one step per frame), release.
  DriveResult Drag(std::string_view path, Vector2 delta, float seconds = 0.2f);
  DriveResult DragAt(Vector2 from, Vector2 delta, float seconds = 0.2f);
  // Focuses the InputField at the path, types `text` (subject to its limit
  // and content type) and ends the edit so onEndEdit fires.
  DriveResult Type(std::string_view path, std::string_view text);
  void PressBack() { PressKey(KeyCode::Escape); }
  // Down next frame, up the frame after.
  void PressKey(KeyCode key);
  void PointerDown(Vector2 point);
  void PointerUp(Vector2 point);
  void PointerMove(Vector2 point);

  // Where a tap on the object would land, with the same checks as Tap.
  static DriveResult Reachable(std::string_view path, Vector2* centre = nullptr);
  // Frame steps the queued actions still need to play out.
  static int pendingFrames() { return InputService::Get().pendingFrames(); }

 private:
  InputService& svc() { return InputService::Get(); }
};

}  // namespace engine
