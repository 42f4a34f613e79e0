#pragma once
// Input: keys, mouse, touches and axes as the frame sees them, and the event
// system that delivers pointer events to UI and world objects.
//
// Raw events (from the desktop front end or the scripted driver) are queued
// and applied by InputService at the start of a frame (it runs first, order
// -100), so "went down this frame" is true for exactly one frame per press.
// The device Back key is KeyCode::Escape. The mouse acts as touch 0.
// Positions are logical screen units, origin lower-left, y up.
//
// Pointer routing: on a press the topmost UI raycast target under the pointer
// is found (see UIRaycast); if there is none, the world picker is asked. The
// press, release, click and drag events go to the first object up the
// hierarchy from there with a component implementing the handler. A click
// needs the release over the same click handler and no drag in between.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class InputField;

enum class KeyCode : uint16_t {
  None, Backspace, Tab, Return, Escape, Space, Delete,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0, Mouse1, Mouse2,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  float deltaTime = 0;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

using WorldPicker = std::function<GameObject*(Vector2 screenPoint)>;

struct Input {
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool anyKey();       // any key or mouse button held
  static bool anyKeyDown();   // any went down this frame
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);  // index in [0, touchCount)
  // "Horizontal" (arrows, A/D) and "Vertical" (arrows, W/S): GetAxis eases
  // towards the held direction at 3 units a second, snapping back through 0
  // on a reversal; GetAxisRaw is -1, 0 or 1. Unknown names read 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  // Latched presses for readers in FixedUpdate: true from the frame the key or
  // button went down until the end of the next fixed step.
  static bool GetKeyDownSinceFixedStep(KeyCode k);
  static bool GetMouseButtonDownSinceFixedStep(int button);
  static bool backPressed() { return GetKeyDown(KeyCode::Escape); }
  // Finds the world object under a screen point for pointer events when no
  // UI element is there (installed by the physics layer).
  static void SetWorldPicker(WorldPicker picker);
};

class InputService : public EngineService {
 public:
  int order() const override { return -100; }
  void BeginFrame() override;
  void AfterFixedStep() override;
  void OnSceneUnloading(const Scene&) override;

  // The live engine's input service, installed on first use.
  static InputService& Get();

  // Raw entry points. Events apply at the next BeginFrame in the order pushed.
  // `button` < 0 is a move with no button change.
  void PushMouse(Vector2 position, int button = -1, bool down = false);
  void PushKey(KeyCode key, bool down);
  void PushText(std::string_view utf8);
  void PushTouch(int fingerId, TouchPhase phase, Vector2 position);
  // Scripted sequences: events pushed after NextFrameBoundary() apply one
  // frame after those pushed before it.
  void NextFrameBoundary();
  void PushFocus(InputField* field);  // focus a field (scripted typing)
  int pendingFrames() const;          // frames until the queue is empty

  // --- state read through Input
  bool Key(KeyCode k) const { return held_[Idx(k)]; }
  bool KeyDown(KeyCode k) const { return down_[Idx(k)]; }
  bool KeyUp(KeyCode k) const { return up_[Idx(k)]; }
  bool Latched(KeyCode k) const { return latch_[Idx(k)]; }
  bool AnyHeld() const;
  bool AnyDown() const;
  Vector2 mousePosition() const { return mouse_; }
  const std::vector<Touch>& touches() const { return touches_; }
  float Axis(std::string_view name, bool raw) const;
  void SetWorldPicker(WorldPicker p) { picker_ = std::move(p); }

  // --- focus of text entry
  InputField* focused() const;
  void SetFocused(InputField* f);

  // --- event system
  // The object a press at this point would reach (UI first, then world).
  GameObject* PickTarget(Vector2 p) const;
  void PointerDown(int id, Vector2 p);
  void PointerMove(int id, Vector2 p);
  void PointerUp(int id, Vector2 p);
  float dragThreshold = 10;  // canvas units before a press becomes a drag

 private:
  struct Raw {
    enum Kind { Mouse, Key, Text, Touch, Focus } kind = Mouse;
    uint64_t due = 0;
    Vector2 pos;
    int a = 0;      // button, key, finger
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
    ObjectId target;
  };
  struct Pointer {
    PointerEventData data;
    bool pressed = false;
    Ref<GameObject> press, click, drag;
  };
  static size_t Idx(KeyCode k) { return static_cast<size_t>(k); }
  void Push(Raw r);
  void Apply(const Raw& r);
  void SetKey(KeyCode k, bool down);
  void TouchEvent(int id, TouchPhase phase, Vector2 p);
  void UpdateAxes();

  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{}, latch_{};
  Vector2 mouse_;
  std::vector<engine::Touch> touches_;
  std::vector<Raw> queue_;  // events from head_ on are still to come
  size_t head_ = 0;
  uint64_t frame_ = 0;  // BeginFrames so far
  uint64_t tail_ = 0;   // frame offset of scripted pushes
  float axisH_ = 0, axisV_ = 0;
  std::map<int, Pointer> pointers_;
  WorldPicker picker_;
  Ref<InputField> focused_;
};

}  // namespace engine
