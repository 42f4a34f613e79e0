#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Engine.h"

namespace engine {

namespace detail {
std::unordered_map<uint64_t, ObjectId>* g_cloneMap = nullptr;

Object* Resolve(ObjectId id) {
  Engine* e = Engine::Current();
  return e && id ? e->Resolve(id) : nullptr;
}

ObjectId RemapForClone(ObjectId id) {
  if (!g_cloneMap || !id) return id;
  auto it = g_cloneMap->find(id.Key());
  return it == g_cloneMap->end() ? id : it->second;
}

void NullDeref(const char* type) {
  std::fprintf(stderr, "null reference: %s is missing or was destroyed\n", type);
  std::abort();
}

// When set, the next Object constructed takes this id (reserved by Instantiate
// so that references can be remapped before the copies exist).
ObjectId g_reservedId;
}  // namespace detail

Object::Object() {
  if (detail::g_reservedId) {
    id_ = std::exchange(detail::g_reservedId, ObjectId{});
    Engine::Current()->Bind(id_, this);
    return;
  }
  if (Engine* e = Engine::Current()) id_ = e->Register(this);
}

Object::Object(const Object&) : Object() {}

Object::~Object() {
  if (Engine* e = Engine::Current(); e && id_) e->Unregister(id_);
}

// ---------------------------------------------------------------- Transform

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[index]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& ch : cur->children_) {
      if (ch->name == part) { next = &ch->transform_; break; }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : go_->scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == go_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : go_->scene_->roots_;
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[cur]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(owned));
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ && newParent) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  std::unique_ptr<GameObject> owned;
  auto& from = parent_ ? parent_->children_ : go_->scene_->roots_;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == go_) { owned = std::move(*it); from.erase(it); break; }
  }
  if (!owned) return;
  bool wasActive = go_->activeInHierarchy_;
  if (newParent) {
    parent_ = newParent;
    go_->scene_ = newParent->go_->scene_;
    newParent->children_.push_back(std::move(owned));
  } else {
    parent_ = nullptr;
    Engine* e = Engine::Current();
    Scene* s = go_->scene_ ? go_->scene_ : e->activeScene();
    s->roots_.push_back(std::move(owned));
  }
  // children keep the scene of their root
  std::function<void(GameObject*)> setScene = [&](GameObject* g) {
    g->scene_ = go_->scene_;
    for (auto& c : g->transform_.children_) setScene(c.get());
  };
  setScene(go_);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                  ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  bool nowActive = go_->activeSelf_ && (!parent_ || parent_->go_->activeInHierarchy_);
  if (nowActive != wasActive) Engine::Current()->OnActiveChanged(go_, nowActive);
}

void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->transform_.SetParent(nullptr);
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion q) {
  localRotation = parent_ ? parent_->rotation().Inverse() * q : q;
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::Translate(Vector3 d, bool world) {
  if (world) SetPosition(position() + d);
  else SetPosition(position() + rotation() * d);
}

void Transform::Rotate(Vector3 e, bool world) {
  Quaternion q = Quaternion::Euler(e);
  if (world) SetRotation(q * rotation());
  else localRotation = localRotation * q;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 local = localRotation * Vector3::Scale(localScale, p) + localPosition;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = localRotation.Inverse() * (inParent - localPosition);
  return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
          localScale.z != 0 ? v.z / localScale.z : 0};
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::New(std::string name, GameObject* parent) {
  Engine* e = Engine::Current();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  if (parent) {
    g->transform_.parent_ = &parent->transform_;
    g->scene_ = parent->scene_;
    parent->transform_.children_.push_back(std::move(owned));
    g->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    Scene* s = e->activeScene();
    g->scene_ = s;
    s->roots_.push_back(std::move(owned));
    g->activeInHierarchy_ = true;
  }
  if (e->building()) g->activeInHierarchy_ = false;  // woken when the build ends
  return g;
}

GameObject* GameObject::parent() const {
  return transform_.parent_ ? transform_.parent_->go_ : nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Engine* e = Engine::Current();
  if (e->building()) return;
  bool parentActive = !transform_.parent_ || transform_.parent_->go_->activeInHierarchy_;
  bool now = value && parentActive;
  if (now != activeInHierarchy_) e->OnActiveChanged(this, now);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->go_ = this;
  components_.push_back(std::move(c));
  Engine::Current()->OnComponentAttached(raw);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? t->go_ : nullptr;
}

static GameObject* FindPathActive(GameObject* g, std::string_view first, std::string_view rest) {
  if (!g->activeInHierarchy() || g->name != first) return nullptr;
  if (rest.empty()) return g;
  GameObject* c = g->FindChild(rest);
  return c && c->activeInHierarchy() ? c : nullptr;
}

GameObject* GameObject::Find(std::string_view path) {
  std::string_view first = path, rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    first = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  GameObject* found = nullptr;
  std::function<bool(GameObject*)> walk = [&](GameObject* g) -> bool {
    if (!g->activeInHierarchy()) return true;
    if ((found = FindPathActive(g, first, rest))) return false;
    for (auto& c : g->transform_.children_)
      if (!walk(c.get())) return false;
    return true;
  };
  Engine::Current()->ForEachRoot(walk);
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  auto all = FindGameObjectsWithTag(t);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  std::function<bool(GameObject*)> walk = [&](GameObject* g) -> bool {
    if (!g->activeInHierarchy()) return true;
    if (g->tag == t && !g->destroyPending_) out.push_back(g);
    for (auto& c : g->transform_.children_) walk(c.get());
    return true;
  };
  Engine::Current()->ForEachRoot(walk);
  return out;
}

int GameObject::CountActiveWithTag(std::string_view t) {
  return static_cast<int>(FindGameObjectsWithTag(t).size());
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg) {
  bool any = false;
  // copy: a handler may add components
  std::vector<ObjectId> ids;
  for (auto& c : components_) ids.push_back(c->GetInstanceID());
  for (auto id : ids)
    if (auto* c = static_cast<Component*>(detail::Resolve(id))) any |= c->CallMethod(method, arg);
  return any;
}

bool GameObject::BroadcastMessage(std::string_view method, const std::any& arg) {
  bool any = SendMessage(method, arg);
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    any |= transform_.children_[i]->BroadcastMessage(method, arg);
  return any;
}

// ---------------------------------------------------------------- Component

Component::Component(const Component& o)
    : Object(o), cloner_(o.cloner_), type_(o.type_), enabled_(o.enabled_), phases_(o.phases_) {}

Component::~Component() = default;

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name; }
bool Component::CompareTag(std::string_view t) const { return go_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return go_ && enabled_ && go_->activeInHierarchy_ && !destroyPending_;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (go_) Engine::Current()->OnEnabledChanged(this);
}

Component::TaskHandle Component::StartTask(Task task) {
  return Engine::Current()->StartTask(this, std::move(task));
}
void Component::StopTask(TaskHandle h) { Engine::Current()->StopTask(h); }
void Component::StopAllTasks() { Engine::Current()->StopTasksOf(this); }
bool Component::IsTaskRunning(TaskHandle h) const { return Engine::Current()->TaskRunning(h); }

void Component::Invoke(std::string_view method, float delay) {
  Engine::Current()->ScheduleInvoke(this, method, delay, -1);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  Engine::Current()->ScheduleInvoke(this, method, delay, rate);
}
void Component::CancelInvoke() { Engine::Current()->CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view m) { Engine::Current()->CancelInvokes(this, m, false); }
bool Component::IsInvoking(std::string_view m) const { return Engine::Current()->IsInvoking(this, m, false); }
bool Component::IsInvoking() const { return Engine::Current()->IsInvoking(this, {}, true); }

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
  RegisterMethod(std::move(name), std::function<void(const std::any&)>(
                                      [f = std::move(fn)](const std::any&) { f(); }));
}

void Component::RegisterMethod(std::string name, std::function<void(const std::any&)> fn) {
  if (!methods_) methods_ = std::make_unique<std::vector<Method>>();
  for (auto& m : *methods_)
    if (m.name == name) { m.fn = std::move(fn); return; }
  methods_->push_back({std::move(name), std::move(fn)});
}

bool Component::HandleMessage(std::string_view, const std::any&) { return false; }

bool Component::CallMethod(std::string_view method, const std::any& arg) {
  if (methods_) {
    for (auto& m : *methods_) {
      if (m.name == method) {
        auto fn = m.fn;  // the call may re-register
        fn(arg);
        return true;
      }
    }
  }
  return HandleMessage(method, arg);
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) return nullptr;
  return Engine::Current()->Clone(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  GameObject* g = Instantiate(original, parent, false);
  if (g) {
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
  }
  return g;
}

void Destroy(GameObject* obj, float delay) {
  if (obj) Engine::Current()->Destroy(obj, delay);
}
void Destroy(Component* c, float delay) {
  if (c) Engine::Current()->Destroy(c, delay);
}
void DontDestroyOnLoad(GameObject* obj) {
  if (obj) Engine::Current()->MoveToPersistent(obj);
}

}  // namespace engine
