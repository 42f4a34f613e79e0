#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <new>
#include <ostream>
#include <stdexcept>

#include "engine/Engine.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// ---------------------------------------------------------------- names and tags

void PrintTo(const ObjectName& n, std::ostream* os) { *os << '"' << n.str() << '"'; }

namespace {
// Tags are few and repeat; their names live here for the life of the process.
struct TagTable {
  std::deque<std::string> names{"Untagged"};  // a deque keeps references stable
  std::unordered_map<std::string_view, uint16_t> ids{{names.front(), 0}};
};
TagTable& Tags() {
  static TagTable t;
  return t;
}
}  // namespace

uint16_t ObjectTag::Intern(std::string_view s) {
  TagTable& t = Tags();
  if (auto it = t.ids.find(s); it != t.ids.end()) return it->second;
  if (t.names.size() > UINT16_MAX) throw std::length_error("too many distinct tags");
  auto id = static_cast<uint16_t>(t.names.size());
  t.ids.emplace(t.names.emplace_back(s), id);
  return id;
}

int ObjectTag::Lookup(std::string_view s) {
  TagTable& t = Tags();
  auto it = t.ids.find(s);
  return it == t.ids.end() ? -1 : it->second;
}

const std::string& ObjectTag::NameOf(uint16_t id) { return Tags().names[id]; }

std::ostream& operator<<(std::ostream& os, const ObjectTag& t) { return os << t.str(); }
void PrintTo(const ObjectTag& t, std::ostream* os) { *os << '"' << t.str() << '"'; }

// ---------------------------------------------------------------- component pool

namespace {
// Size classes of 16 bytes up to kPoolMax; blocks are carved from 64-byte
// aligned chunks and recycled through per-class free lists. Memory returns to
// the pool, not the system. One thread, like the rest of the engine. Under
// AddressSanitizer components use the global heap so it can check them.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 16, kPoolMax = 512, kChunk = 32 * 1024;
struct FreeBlock {
  FreeBlock* next;
};
struct SizeClass {
  FreeBlock* free = nullptr;
  char* bump = nullptr;  // unused tail of the newest chunk
  char* end = nullptr;
};
constinit SizeClass g_classes[kPoolMax / kGrain + 1];
}  // namespace

void* Component::operator new(std::size_t n) {
  if (!kPooled || n > kPoolMax) return ::operator new(n);
  std::size_t size = (n + kGrain - 1) / kGrain * kGrain;
  SizeClass& sc = g_classes[size / kGrain];
  if (FreeBlock* b = sc.free) {
    sc.free = b->next;
    return b;
  }
  if (!sc.bump || size > static_cast<std::size_t>(sc.end - sc.bump)) {
    sc.bump = static_cast<char*>(::operator new(kChunk, std::align_val_t(64)));
    sc.end = sc.bump + kChunk;
  }
  void* p = sc.bump;
  sc.bump += size;
  return p;
}

void Component::operator delete(void* p, std::size_t n) noexcept {
  if (!p) return;
  if (!kPooled || n > kPoolMax) {
    ::operator delete(p, n);
    return;
  }
  SizeClass& sc = g_classes[(n + kGrain - 1) / kGrain];
  sc.free = new (p) FreeBlock{sc.free};
}

// ---------------------------------------------------------------- Transform

namespace {
// A hash for the child index: a word at a time, a few multiplies for a short
// name. Equal hashes are only candidates; names are then compared exactly.
uint32_t NameHash(std::string_view s) {
  constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
  const char* p = s.data();
  size_t n = s.size();
  uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  }
  if (n > 0) {
    uint64_t w;
    if (n >= 4) {  // two overlapping loads cover 4..7 bytes
      uint32_t a, b;
      std::memcpy(&a, p, 4);
      std::memcpy(&b, p + n - 4, 4);
      w = (uint64_t(a) << 32) | b;
    } else {
      w = (uint64_t(uint8_t(p[0])) << 16) | (uint64_t(uint8_t(p[n >> 1])) << 8) | uint8_t(p[n - 1]);
    }
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  }
  return static_cast<uint32_t>(h);
}
}  // namespace

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[index]->transform_;
}

void Transform::AddChild(std::unique_ptr<GameObject> child) {
  InsertChild(children_.size(), std::move(child));
}

void Transform::InsertChild(size_t at, std::unique_ptr<GameObject> child) {
  if (!index_) index_ = std::make_unique<ChildIndex>(ChildIndex{{}, detail::g_nameEpoch});
  uint32_t h = NameHash(child->name);
  children_.insert(children_.begin() + static_cast<ptrdiff_t>(at), std::move(child));
  index_->hashes.insert(index_->hashes.begin() + static_cast<ptrdiff_t>(at), h);
}

std::unique_ptr<GameObject> Transform::TakeChild(size_t at) {
  auto owned = std::move(children_[at]);
  children_.erase(children_.begin() + static_cast<ptrdiff_t>(at));
  index_->hashes.erase(index_->hashes.begin() + static_cast<ptrdiff_t>(at));
  return owned;
}

const Transform* Transform::FindChildNamed(std::string_view name) const {
  const size_t n = children_.size();
  if (n == 0) return nullptr;
  ChildIndex& ix = *index_;
  if (ix.epoch != detail::g_nameEpoch) {  // a name changed somewhere since the last look
    for (size_t i = 0; i < n; ++i) ix.hashes[i] = NameHash(children_[i]->name);
    ix.epoch = detail::g_nameEpoch;
  }
  const uint32_t h = NameHash(name);
  const uint32_t* hs = ix.hashes.data();
  // Sixteen hashes per step, then the exact comparison of each candidate, so
  // a collision never gives a wrong child.
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i key = _mm_set1_epi32(static_cast<int>(h));
  auto eq = [&](size_t at) {
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hs + at)), key));
  };
  for (; i + 16 <= n; i += 16) {
    __m128 a = eq(i), b = eq(i + 4), c = eq(i + 8), d = eq(i + 12);
    if (!_mm_movemask_ps(_mm_or_ps(_mm_or_ps(a, b), _mm_or_ps(c, d)))) continue;
    unsigned hits = static_cast<unsigned>(_mm_movemask_ps(a) | (_mm_movemask_ps(b) << 4) |
                                          (_mm_movemask_ps(c) << 8) | (_mm_movemask_ps(d) << 12));
    for (; hits; hits &= hits - 1) {
      unsigned k = static_cast<unsigned>(__builtin_ctz(hits));
      if (children_[i + k]->name == name) return &children_[i + k]->transform_;
    }
  }
#endif
  for (; i < n; ++i)
    if (hs[i] == h && children_[i]->name == name) return &children_[i]->transform_;
  return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = 0;  // names are short: a plain scan beats a library call
    while (slash < path.size() && path[slash] != '/') ++slash;
    cur = cur->FindChildNamed(path.substr(0, slash));
    if (!cur) return nullptr;
    if (slash == path.size()) break;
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
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  if (parent_) {
    index = std::clamp(index, 0, parent_->childCount() - 1);
    parent_->InsertChild(static_cast<size_t>(index), parent_->TakeChild(static_cast<size_t>(cur)));
    return;
  }
  auto& list = go_->scene_->roots_;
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
  if (int at = GetSiblingIndex(); at >= 0) {
    if (parent_) {
      owned = parent_->TakeChild(static_cast<size_t>(at));
    } else {
      auto& from = go_->scene_->roots_;
      owned = std::move(from[at]);
      from.erase(from.begin() + at);
    }
  }
  if (!owned) return;
  bool wasActive = go_->activeInHierarchy_;
  if (newParent) {
    parent_ = newParent;
    go_->scene_ = newParent->go_->scene_;
    newParent->AddChild(std::move(owned));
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
    parent->transform_.AddChild(std::move(owned));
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
  const int id = ObjectTag::Lookup(t);
  if (id < 0) return out;  // no object has ever had that tag
  std::function<bool(GameObject*)> walk = [&](GameObject* g) -> bool {
    if (!g->activeInHierarchy()) return true;
    if (g->tag.id() == id && !g->destroyPending_) out.push_back(g);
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

const ComponentType Component::kUntyped{};

Component::Component(const Component& o) : Object(o), type_(o.type_), enabled_(o.enabled_) {}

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
  AddMethod(std::move(name), MethodFn{std::move(fn), {}});
}

void Component::RegisterMethod(std::string name, std::function<void(const std::any&)> fn) {
  AddMethod(std::move(name), MethodFn{{}, std::move(fn)});
}

void Component::AddMethod(std::string name, MethodFn fn) {
  auto shared = std::make_shared<const MethodFn>(std::move(fn));
  auto& methods = extras().methods;
  for (auto& m : methods)
    if (m.name == name) { m.fn = std::move(shared); return; }
  methods.push_back({std::move(name), std::move(shared)});
}

std::shared_ptr<const Component::MethodFn> Component::FindMethod(std::string_view name) const {
  if (extras_)
    for (auto& m : extras_->methods)
      if (m.name == name) return m.fn;
  return nullptr;
}

bool Component::HandleMessage(std::string_view, const std::any&) { return false; }

bool Component::CallMethod(std::string_view method, const std::any& arg) {
  if (auto fn = FindMethod(method)) {  // a shared copy: the call may re-register
    (*fn)(arg);
    return true;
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
