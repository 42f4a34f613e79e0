/*
 * Turns queued raw events into per-frame key, mouse, touch and axis state, and turns presses into
 * handler calls on scene objects. The Push methods only store an event with the frame it is due.
 * BeginFrame applies the due ones in order through Apply, which records keys with SetKey and hands
 * Mouse0 and finger events to TouchEvent. That updates the touch list first and then calls
 * PointerDown, PointerMove or PointerUp, so handlers run inside BeginFrame and see the touch
 * already recorded. The axes are eased last, from the keys as the events left them.
 */
#include "engine/input/Input.h"

#include "engine/ui/InputField.h"
#include "engine/ui/UIDraw.h"

namespace engine {

namespace {

template <class I>
std::vector<I*> HandlersOn(GameObject* g) {
  // Matches are gathered before Send calls any of them, so a handler that adds components to the
  // object does not disturb the walk over its component list.
  std::vector<I*> out;
  for (auto& c : g->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
  return out;
}

// The first object from `g` upwards with an enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* g) {
  for (; g; g = g->parent())
    if (g->activeInHierarchy() && !HandlersOn<I>(g).empty()) return g;
  return nullptr;
}

// Activity is tested again at delivery, because an earlier handler may have switched the object
// off since it was found. A null object is ignored, so callers pass on an empty search result as
// it is.
template <class I, class Fn>
void Send(GameObject* g, Fn fn) {
  if (!g || !g->activeInHierarchy()) return;
  for (I* h : HandlersOn<I>(g)) fn(h);
}

}  // namespace

// ---------------------------------------------------------------- facade

bool Input::GetKey(KeyCode k) { return InputService::Get().Key(k); }
bool Input::GetKeyDown(KeyCode k) { return InputService::Get().KeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return InputService::Get().KeyUp(k); }
bool Input::anyKey() { return InputService::Get().AnyHeld(); }
bool Input::anyKeyDown() { return InputService::Get().AnyDown(); }
// Relies on Mouse0, Mouse1 and Mouse2 being consecutive in KeyCode: button 1 gives Mouse1. The
// clamp keeps the result among these three.
static KeyCode MouseKey(int b) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + Mathf::Clamp(b, 0, 2));
}
bool Input::GetMouseButton(int b) { return b >= 0 && b <= 2 && GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b <= 2 && GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b <= 2 && GetKeyUp(MouseKey(b)); }
Vector3 Input::mousePosition() { return Vector3(InputService::Get().mousePosition()); }
int Input::touchCount() { return static_cast<int>(InputService::Get().touches().size()); }
Touch Input::GetTouch(int i) {
  auto& t = InputService::Get().touches();
  // An index out of range yields a default Touch, which reads as finger 0 in phase Began, so test
  // the index against touchCount first.
  return i >= 0 && i < static_cast<int>(t.size()) ? t[size_t(i)] : Touch{};
}
float Input::GetAxis(std::string_view name) { return InputService::Get().Axis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return InputService::Get().Axis(name, true); }
bool Input::GetKeyDownSinceFixedStep(KeyCode k) { return InputService::Get().Latched(k); }
bool Input::GetMouseButtonDownSinceFixedStep(int b) {
  return b >= 0 && b <= 2 && InputService::Get().Latched(MouseKey(b));
}
void Input::SetWorldPicker(WorldPicker picker) { InputService::Get().SetWorldPicker(std::move(picker)); }

// ---------------------------------------------------------------- service

InputService& InputService::Get() {
  // The service belongs to the current engine, so an engine must be current before any Input call,
  // and each engine has its own input state.
  Engine* e = Engine::Current();
  if (auto* s = e->GetService<InputService>()) return *s;
  return *e->AddService(std::make_unique<InputService>());
}

void InputService::Push(Raw r) {
  // Neither frame_ nor tail_ ever goes down, so due times in the queue never decrease. BeginFrame
  // can stop at the first event not yet due, and pendingFrames need only look at the last one.
  r.due = std::max(frame_ + 1, tail_);
  queue_.push_back(std::move(r));
}

void InputService::PushMouse(Vector2 position, int button, bool down) {
  Raw r;
  r.kind = Raw::Mouse;
  r.pos = position;
  r.a = button;
  r.down = down;
  Push(std::move(r));
}

void InputService::PushKey(KeyCode key, bool down) {
  Raw r;
  r.kind = Raw::Key;
  r.a = static_cast<int>(key);
  r.down = down;
  Push(std::move(r));
}

void InputService::PushText(std::string_view utf8) {
  Raw r;
  r.kind = Raw::Text;
  r.text = std::string(utf8);
  Push(std::move(r));
}

void InputService::PushTouch(int fingerId, TouchPhase phase, Vector2 position) {
  Raw r;
  r.kind = Raw::Touch;
  r.pos = position;
  r.a = fingerId;
  r.phase = phase;
  Push(std::move(r));
}

void InputService::PushFocus(InputField* field) {
  Raw r;
  r.kind = Raw::Focus;
  r.target = field ? field->GetInstanceID() : ObjectId{};
  Push(std::move(r));
}

// With frame_ at 10 and no earlier boundary, a push is due at 11; after this call tail_ is 12, so
// the next push is due at 12.
void InputService::NextFrameBoundary() { tail_ = std::max(frame_ + 1, tail_) + 1; }

int InputService::pendingFrames() const {
  if (head_ == queue_.size()) return 0;
  return static_cast<int>(queue_.back().due - frame_);
}

void InputService::BeginFrame() {
  ++frame_;
  // Only the edges are cleared each frame. held_ lasts until a release, and latch_ until
  // AfterFixedStep, so a press survives several frames that run no fixed step.
  down_.fill(false);
  up_.fill(false);
  // An ended touch is removed a frame late, so readers get one full frame in which its phase is
  // Ended or Canceled.
  std::erase_if(touches_, [](const engine::Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Read by index: applying an event may queue another.
  while (head_ < queue_.size() && queue_[head_].due <= frame_) {
    // Moved out before Apply because a handler may push and make the queue reallocate. Such a push
    // is due at frame_ + 1 at the earliest, so it cannot prolong this loop.
    Raw r = std::move(queue_[head_++]);
    Apply(r);
  }
  // The queue keeps its storage: a drained queue starts over at its front.
  if (head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  } else if (head_ >= 64 && head_ * 2 >= queue_.size()) {
    // Waiting until at least half the queue is consumed means no more events are shifted down than
    // are dropped: with head_ at 64 of 100, 36 move.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  UpdateAxes();
}

void InputService::AfterFixedStep() { latch_.fill(false); }

void InputService::OnSceneUnloading(const Scene&) {
  // Presses are forgotten without up or end-drag calls. A finger still down keeps its entry in
  // touches_, but its later moves and release find no pointer and reach no handler.
  pointers_.clear();
  focused_ = nullptr;
}

void InputService::SetKey(KeyCode k, bool down) {
  size_t i = Idx(k);
  if (i >= kKeys) return;
  // Only a change of state sets an edge, so a repeated down for a held key is not a new press. A
  // press and release in one frame leave both edges set and held_ false.
  if (down && !held_[i]) {
    down_[i] = true;
    latch_[i] = true;
  } else if (!down && held_[i]) {
    up_[i] = true;
  }
  held_[i] = down;
}

void InputService::Apply(const Raw& r) {
  switch (r.kind) {
    case Raw::Mouse: {
      mouse_ = r.pos;
      if (r.a < 0) {
        // A mouse move counts as a touch move only while Mouse0 is held; otherwise it changes just
        // the mouse position.
        if (held_[Idx(KeyCode::Mouse0)]) TouchEvent(0, TouchPhase::Moved, r.pos);
        return;
      }
      if (r.a > 2) return;
      bool was = held_[Idx(MouseKey(r.a))];
      // The old state has to be read before this call and the touch sent after it, so handlers
      // already see the new button state.
      SetKey(MouseKey(r.a), r.down);
      if (r.a == 0 && was != r.down) TouchEvent(0, r.down ? TouchPhase::Began : TouchPhase::Ended, r.pos);
      return;
    }
    case Raw::Key: {
      auto k = static_cast<KeyCode>(r.a);
      bool was = Key(k);
      SetKey(k, r.down);
      // Only a fresh press edits the focused field; repeated downs of a held Backspace delete
      // nothing more.
      if (r.down && !was) {
        if (InputField* f = focused()) {
          if (k == KeyCode::Backspace) f->Backspace();
          else if (k == KeyCode::Return) f->DeactivateInputField();
        }
      }
      return;
    }
    case Raw::Text:
      if (InputField* f = focused()) f->Type(r.text);
      return;
    case Raw::Touch:
      TouchEvent(r.a, r.phase, r.pos);
      return;
    case Raw::Focus:
      if (auto* f = dynamic_cast<InputField*>(Engine::Current()->Resolve(r.target))) f->ActivateInputField();
      return;
  }
}

void InputService::TouchEvent(int id, TouchPhase phase, Vector2 p) {
  engine::Touch* t = nullptr;
  for (auto& x : touches_)
    if (x.fingerId == id) t = &x;
  if (phase == TouchPhase::Began) {
    // A finger that ended and began again within one frame still has its entry, which is reset
    // instead of added twice.
    if (!t) {
      touches_.push_back({});
      t = &touches_.back();
    }
    *t = {};
    t->fingerId = id;
    t->position = p;
    t->phase = TouchPhase::Began;
  } else if (t) {
    // Several moves in one frame add up: from x 10 to 14 and then 19 gives a delta of 4 + 5 = 9.
    t->deltaPosition += p - t->position;
    t->position = p;
    // A touch that began this frame reads Began until the next frame.
    if (phase != TouchPhase::Moved || t->phase != TouchPhase::Began) t->phase = phase;
  } else {
    return;  // moves and releases of a finger that never went down
  }
  t->deltaTime = Time::unscaledDeltaTime();
  if (id == 0) mouse_ = p;
  switch (phase) {
    case TouchPhase::Began: PointerDown(id, p); break;
    case TouchPhase::Moved: PointerMove(id, p); break;
    case TouchPhase::Ended: PointerUp(id, p); break;
    case TouchPhase::Canceled:
      // Clearing eligibility first lets PointerUp deliver the up and end-drag calls without a
      // click.
      if (auto it = pointers_.find(id); it != pointers_.end()) it->second.data.eligibleForClick = false;
      PointerUp(id, p);
      break;
    case TouchPhase::Stationary: break;
  }
}

bool InputService::AnyHeld() const {
  for (bool b : held_)
    if (b) return true;
  return false;
}

bool InputService::AnyDown() const {
  for (bool b : down_)
    if (b) return true;
  return false;
}

float InputService::Axis(std::string_view name, bool raw) const {
  auto dir = [&](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    return float((Key(pos1) || Key(pos2)) ? 1 : 0) - float((Key(neg1) || Key(neg2)) ? 1 : 0);
  };
  if (name == "Horizontal")
    return raw ? dir(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D) : axisH_;
  if (name == "Vertical")
    return raw ? dir(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W) : axisV_;
  return 0;
}

void InputService::UpdateAxes() {
  float dt = Time::unscaledDeltaTime();
  // At a frame time of 0.02 the value moves by 0.06. Holding left at 0.5 drops it to 0 and on to
  // -0.06 in the same frame, while letting go eases it back to 0 without a jump.
  auto ease = [dt](float& v, float target) {
    if (target != 0 && v != 0 && (target > 0) != (v > 0)) v = 0;  // reversal snaps through zero
    v = Mathf::MoveTowards(v, target, 3.f * dt);
  };
  ease(axisH_, Axis("Horizontal", true));
  ease(axisV_, Axis("Vertical", true));
}

InputField* InputService::focused() const { return focused_.get(); }

void InputService::SetFocused(InputField* f) {
  InputField* prev = focused_.get();
  // Set before the old field is deactivated, so code run by the end of that edit already finds the
  // new field focused. Focusing the same field again does not end its edit.
  focused_ = f;
  if (prev && prev != f && prev->isFocused()) prev->DeactivateInputField();
}

// ---------------------------------------------------------------- event system

GameObject* InputService::PickTarget(Vector2 p) const {
  if (GameObject* ui = UIRaycast(p)) return ui;
  return picker_ ? picker_(p) : nullptr;
}

void InputService::PointerDown(int id, Vector2 p) {
  Pointer& ptr = pointers_[id];
  ptr = Pointer{};
  ptr.pressed = true;
  PointerEventData& e = ptr.data;
  e.pointerId = id;
  e.position = e.pressPosition = p;
  e.eligibleForClick = true;
  GameObject* hit = PickTarget(p);
  e.pointerEnter = hit;
  // Pressing anywhere outside the field being edited ends its edit.
  if (InputField* f = focused()) {
    if (!hit || !hit->transform().IsChildOf(&f->gameObject()->transform())) f->DeactivateInputField();
  }
  GameObject* down = FindHandler<IPointerDownHandler>(hit);
  GameObject* click = FindHandler<IPointerClickHandler>(hit);
  // Without a down handler the click object stands in as the pressed one, so it can still get the
  // up call, but no OnPointerDown is sent.
  ptr.press = down ? down : click;
  ptr.click = click;
  ptr.drag = FindHandler<IDragHandler>(hit);
  e.pointerPress = ptr.press;
  e.pointerDrag = ptr.drag;
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
}

void InputService::PointerMove(int id, Vector2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.pressed) return;
  Pointer& ptr = it->second;
  PointerEventData& e = ptr.data;
  e.delta = p - e.position;
  e.position = p;
  // Distance is measured from the press, not from the last move: from (100, 100) to (106, 108) is
  // exactly 10 and starts a drag at the default threshold. With no drag handler the press stays
  // eligible for a click however far it moves.
  if (!e.dragging && ptr.drag && Vector2::Distance(p, e.pressPosition) >= dragThreshold) {
    e.dragging = true;
    e.eligibleForClick = false;  // a drag is never a click
    GameObject* press = ptr.press.get();
    // When something else takes over the drag, such as a list around a button, the pressed object
    // is released now. Clearing press keeps PointerUp from sending it a second up.
    if (press && press != ptr.drag.get()) {
      Send<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
      ptr.press = nullptr;
      e.pointerPress = nullptr;
    }
    Send<IBeginDragHandler>(ptr.drag.get(), [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
  }
  if (e.dragging) Send<IDragHandler>(ptr.drag.get(), [&](IDragHandler* h) { h->OnDrag(e); });
}

void InputService::PointerUp(int id, Vector2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so the event data stays valid even if a handler
  // changes pointers_.
  Pointer ptr = it->second;
  pointers_.erase(it);
  PointerEventData& e = ptr.data;
  e.delta = p - e.position;
  e.position = p;
  GameObject* hit = PickTarget(p);
  e.pointerEnter = hit;
  Send<IPointerUpHandler>(ptr.press.get(), [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
  // Compares the click handlers found at press and release, not the objects hit, so pressing a
  // button's label and releasing on its edge still clicks.
  if (e.eligibleForClick && ptr.click && FindHandler<IPointerClickHandler>(hit) == ptr.click.get()) {
    e.clickCount = 1;
    Send<IPointerClickHandler>(ptr.click.get(), [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
  }
  if (e.dragging) Send<IEndDragHandler>(ptr.drag.get(), [&](IEndDragHandler* h) { h->OnEndDrag(e); });
}

}  // namespace engine
