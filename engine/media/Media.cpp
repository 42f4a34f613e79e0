/*
 * Holds the per-engine media state and builds the logical screen and the cameras on it. Screen
 * changes go into MediaState and then out to the listeners. Cameras register while enabled, and
 * their conversions between screen, viewport and world read the current screen size on each call,
 * so a resize needs no update on their side. ScreenToWorldPoint and WorldToScreenPoint carry the
 * maths that the viewport versions reuse.
 */
#include "engine/media/MediaState.h"

#include <cmath>

#include "engine/media/Camera.h"

namespace engine {

// Needs a current engine. The first call adds the service, and later calls find it there.
MediaState& MediaState::Get() {
  Engine* e = Engine::Current();
  if (auto* s = e->GetService<MediaState>()) return *s;
  return *e->AddService(std::make_unique<MediaState>());
}

void MediaState::NotifyScreen() {
  auto copy = listeners;  // a listener may remove itself
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

// ---------------------------------------------------------------- Screen

int Screen::width() { return MediaState::Get().width; }
int Screen::height() { return MediaState::Get().height; }
float Screen::dpi() { return MediaState::Get().dpi; }
void Screen::SetDpi(float dpi) { MediaState::Get().dpi = dpi; }
ScreenOrientation Screen::orientation() { return MediaState::Get().orientation; }
bool Screen::sleepTimeoutNever() { return MediaState::Get().sleepNever; }
void Screen::SetSleepTimeoutNever(bool v) { MediaState::Get().sleepNever = v; }

void Screen::SetOrientation(ScreenOrientation o) {
  auto& m = MediaState::Get();
  if (o == m.orientation) return;
  // AutoRotation keeps the current shape until the device turns.
  bool wasLandscape = IsLandscape(m.orientation);
  bool nowLandscape = o == ScreenOrientation::AutoRotation ? wasLandscape : IsLandscape(o);
  m.orientation = o;
  // Turning from portrait to landscape makes 720 x 1280 into 1280 x 720. Listeners hear of any
  // orientation change, even one that keeps the shape.
  if (wasLandscape != nowLandscape) std::swap(m.width, m.height);
  m.NotifyScreen();
}

void Screen::SetResolution(int w, int h) {
  auto& m = MediaState::Get();
  if (w <= 0 || h <= 0) return;
  bool landscape = IsLandscape(m.orientation);
  // The orientation decides the shape, not the caller: 1280 x 720 asked for in portrait is stored
  // as 720 x 1280.
  if (landscape != (w > h)) std::swap(w, h);
  if (w == m.width && h == m.height) return;
  m.width = w;
  m.height = h;
  m.NotifyScreen();
}

int Screen::AddListener(Listener fn) {
  auto& m = MediaState::Get();
  // Ids start at 1 and are not reused, so a stale id cannot remove a newer listener.
  m.listeners[++m.nextListener] = std::move(fn);
  return m.nextListener;
}

void Screen::RemoveListener(int id) { MediaState::Get().listeners.erase(id); }

// ---------------------------------------------------------------- Camera

void Camera::OnEnable() { MediaState::Get().cameras.push_back(this); }
void Camera::OnDisable() {
  std::erase_if(MediaState::Get().cameras, [this](const Ref<Camera>& c) { return c.get() == this || !c; });
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (auto& r : MediaState::Get().cameras)
    if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

Camera* Camera::main() {
  // Walked in place: games ask for it every frame, and a list would allocate.
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : MediaState::Get().cameras) {
    Camera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins at once; otherwise the one enabled earliest is returned, or null if
    // there is none.
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(std::max(1, pixelHeight())); }

// World units covered by one pixel at distance d. An orthographic size of 5 on a 1280 pixel high
// screen gives 10 / 1280, about 0.0078, whatever the distance; in perspective it grows with d.
float Camera::UnitsPerPixel(float d) const {
  float halfHeight = orthographic ? orthographicSize : d * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return 2 * halfHeight / float(std::max(1, pixelHeight()));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  float upp = UnitsPerPixel(s.z);
  // Measured from the screen centre, which lies on the camera's forward axis. In perspective, z =
  // 0 puts every screen point at the camera itself.
  Vector3 local((s.x - pixelWidth() * 0.5f) * upp, (s.y - pixelHeight() * 0.5f) * upp, s.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Transform& t = transform();
  Vector3 local = t.rotation().Inverse() * (w - t.position());
  float upp = UnitsPerPixel(local.z);
  // At or behind the camera the scale would be zero or negative, which would divide by zero or
  // mirror the point. A tiny depth is used instead, and the returned z still shows that the point
  // is behind.
  if (!orthographic && local.z <= 1e-6f) upp = UnitsPerPixel(1e-6f);
  return {local.x / upp + pixelWidth() * 0.5f, local.y / upp + pixelHeight() * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Vector3 s = WorldToScreenPoint(w);
  return {s.x / float(pixelWidth()), s.y / float(pixelHeight()), s.z};
}

void Camera::ScreenPointToRay(Vector2 s, Vector3& origin, Vector3& direction) const {
  if (orthographic) {
    // Orthographic rays are parallel, so the origin moves with the screen point and starts on the
    // near plane.
    origin = ScreenToWorldPoint({s.x, s.y, nearClipPlane});
    direction = transform().forward();
  } else {
    origin = transform().position();
    // Any positive depth gives the same direction; 1 is just convenient.
    direction = (ScreenToWorldPoint({s.x, s.y, 1}) - origin).normalized();
  }
}

}  // namespace engine
