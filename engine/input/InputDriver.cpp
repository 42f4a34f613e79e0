/*
 * Turns actions on named objects into raw events queued on InputService, spread over frames by
 * NextFrameBoundary. Reachable finds the screen point and checks it at the time of the call, but
 * the events apply only as later frames begin, when the press does its own hit test. A successful
 * result therefore means the action was queued, not that a handler has run, and the caller has to
 * step the engine to play it out.
 */
#include "engine/input/InputDriver.h"

#include <cmath>

#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIDraw.h"

namespace engine {

namespace {
DriveResult Fail(std::string why) { return {false, std::move(why)}; }
DriveResult Ok() { return {true, {}}; }
}  // namespace

DriveResult InputDriver::Reachable(std::string_view path, Vector2* centre) {
  GameObject* g = GameObject::Find(path);
  std::string name(path);
  if (!g) return Fail("no active object '" + name + "'");
  Vector2 c;
  if (g->GetComponent<RectTransform>()) {
    // the centre as drawn: a turned or scaled element is tapped where it is seen
    UIPlacement at;
    if (!UIPlacementOf(g, at)) return Fail("'" + name + "' is not under an enabled canvas");
    c = at.center();
  } else {
    // A world object: where the main camera shows its position.
    Camera* cam = Camera::main();
    if (!cam) return Fail("'" + name + "' has no rectangle and no camera shows it");
    Vector3 s = cam->WorldToScreenPoint(g->transform().position());
    // A point behind a perspective camera can still project to plausible screen coordinates, so
    // depth has to rule it out.
    if (!cam->orthographic && s.z <= 0) return Fail("'" + name + "' is behind the camera");
    c = {s.x, s.y};
  }
  // Written before the last checks, so a caller also gets the point when the object is off screen,
  // untouchable or covered. Earlier failures leave it unchanged.
  if (centre) *centre = c;
  Rect screen(0, 0, float(Screen::width()), float(Screen::height()));
  if (!screen.Contains(c)) return Fail("'" + name + "' is off screen");
  // The same search PointerDown makes, so this answer matches the press as long as the scene does
  // not change in between.
  GameObject* hit = InputService::Get().PickTarget(c);
  if (!hit) return Fail("'" + name + "' does not take touches");
  // The press lands on whatever is on top: the target or one of its children.
  if (!hit->transform().IsChildOf(&g->transform()))
    return Fail("'" + name + "' is covered by '" + PathOf(hit) + "'");
  return Ok();
}

DriveResult InputDriver::Tap(std::string_view path) {
  Vector2 c;
  DriveResult r = Reachable(path, &c);
  if (!r) return r;
  TapAt(c);
  // Queuing runs no handlers, so the object Reachable found is still there to be looked up again.
  GameObject* g = GameObject::Find(path);
  if (auto* s = g->GetComponent<Selectable>(); s && !s->IsInteractable())
    return Fail("'" + std::string(path) + "' is not interactable");
  return Ok();
}

DriveResult InputDriver::TapAt(Vector2 p) {
  // Each half ends in a frame boundary: queued at frame 20 with nothing pending, the press applies
  // at 21 and the release at 22.
  PointerDown(p);
  PointerUp(p);
  return Ok();
}

DriveResult InputDriver::Drag(std::string_view path, Vector2 delta, float seconds) {
  Vector2 c;
  DriveResult r = Reachable(path, &c);
  if (!r) return r;
  return DragAt(c, delta, seconds);
}

DriveResult InputDriver::DragAt(Vector2 from, Vector2 delta, float seconds) {
  float dt = Time::deltaTime() > 0 ? Time::deltaTime() : Time::fixedDeltaTime();
  // One move per frame at the current frame time: 0.2 seconds at 0.02 gives 10 moves, 12 frames
  // with press and release. Zero seconds still gives one move, which lands on the end point.
  int steps = std::max(1, static_cast<int>(std::lround(seconds / std::max(dt, 1e-4f))));
  PointerDown(from);
  for (int i = 1; i <= steps; ++i) PointerMove(from + delta * (float(i) / float(steps)));
  PointerUp(from + delta);
  return Ok();
}

DriveResult InputDriver::Type(std::string_view path, std::string_view text) {
  GameObject* g = GameObject::Find(path);
  if (!g) return Fail("no active object '" + std::string(path) + "'");
  auto* field = g->GetComponent<InputField>();
  if (!field) field = g->GetComponentInChildren<InputField>();
  if (!field) return Fail("'" + std::string(path) + "' has no input field");
  DriveResult r = Reachable(path);
  if (!r) return r;
  if (!field->IsInteractable()) return Fail("'" + std::string(path) + "' is not interactable");
  auto& s = svc();
  // Focus, text and Return share one frame and rely on being applied in push order. The release a
  // frame later lets the next Return count as a fresh press, which is what ends an edit.
  s.PushFocus(field);
  s.PushText(text);
  s.PushKey(KeyCode::Return, true);
  s.NextFrameBoundary();
  s.PushKey(KeyCode::Return, false);
  s.NextFrameBoundary();
  return Ok();
}

void InputDriver::PressKey(KeyCode key) {
  auto& s = svc();
  s.PushKey(key, true);
  s.NextFrameBoundary();
  s.PushKey(key, false);
  s.NextFrameBoundary();
}

void InputDriver::PointerDown(Vector2 p) {
  svc().PushMouse(p, 0, true);
  svc().NextFrameBoundary();
}

void InputDriver::PointerUp(Vector2 p) {
  svc().PushMouse(p, 0, false);
  svc().NextFrameBoundary();
}

void InputDriver::PointerMove(Vector2 p) {
  // Without an earlier PointerDown this only moves the mouse position.
  svc().PushMouse(p);
  svc().NextFrameBoundary();
}

}  // namespace engine
