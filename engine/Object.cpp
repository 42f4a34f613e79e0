/*
 * Carries the identity, ownership and tree structure of engine objects, and passes most of their
 * state changes on to the current Engine. With an engine present an object registers an id when
 * built and drops it when destroyed. A parent's ChildList, or the scene's root list, owns its
 * GameObjects, so moving one means taking it out of one list and putting it into another. World
 * transforms are computed by walking up the parents, while the active state is cached in each
 * object. The tag table, component pool and clone state are shared without locks.
 */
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
// Null means that ids pass through RemapForClone unchanged. While set, it maps the key of an
// original to the id of its copy.
std::unordered_map<uint64_t, ObjectId>* g_cloneMap = nullptr;

Object* Resolve(ObjectId id) {
  Engine* e = Engine::Current();
  return e && id ? e->Resolve(id) : nullptr;
}

ObjectId RemapForClone(ObjectId id) {
  if (!g_cloneMap || !id) return id;
  auto it = g_cloneMap->find(id.Key());
  // An id the map lacks belongs to something that is not being copied, so the reference keeps
  // naming the original.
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
    // The exchange clears the reservation, so the next object built gets an id of its own instead
    // of claiming this one too. Whoever sets a reservation must have an engine current, because
    // the next line does not check.
    id_ = std::exchange(detail::g_reservedId, ObjectId{});
    Engine::Current()->registry_.Bind(id_, this);
    return;
  }
  if (Engine* e = Engine::Current()) id_ = e->registry_.Register(this);
}

// A copy registers as a new object. Copying id_ would put two objects behind one id, and
// destroying either would unregister the other.
Object::Object(const Object&) : Object() {}

Object::~Object() {
  // An object that outlives the engine, or was built without one, has nothing to unregister.
  if (Engine* e = Engine::Current(); e && id_) e->registry_.Unregister(id_);
}

// ---------------------------------------------------------------- names and tags

namespace {
// Tags are few and repeat; their names live here for the life of the process.
struct TagTable {
  std::deque<std::string> names{"Untagged"};  // a deque keeps references stable
  // The keys view the strings in names, so names must be declared first and its strings must stay
  // in place. "Untagged" takes id 0.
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
  // Ids run from 0 to 65535; one more name would wrap around and share an id with "Untagged".
  if (t.names.size() > UINT16_MAX) throw std::length_error("too many distinct tags");
  auto id = static_cast<uint16_t>(t.names.size());
  // The key has to view the stored string and not s, whose characters may be gone after the call.
  t.ids.emplace(t.names.emplace_back(s), id);
  return id;
}

// Gives -1 instead of adding the name, so searches for unknown tags do not fill the table.
int ObjectTag::Lookup(std::string_view s) {
  TagTable& t = Tags();
  auto it = t.ids.find(s);
  return it == t.ids.end() ? -1 : it->second;
}

// The id must come from Intern, as it is used as an index without a check.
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
// Lives inside the freed block itself, so the list needs no memory of its own. The smallest block,
// 16 bytes, has room for the pointer.
struct FreeBlock {
  FreeBlock* next;
};
struct SizeClass {
  FreeBlock* free = nullptr;
  char* bump = nullptr;  // unused tail of the newest chunk
  char* end = nullptr;
};
// Indexed by block size / 16. The extra entry lets 512 bytes use index 32. Being initialised at
// compile time, the table is ready for components created by static constructors.
constinit SizeClass g_classes[kPoolMax / kGrain + 1];
}  // namespace

void* Component::operator new(std::size_t n) {
  if (!kPooled || n > kPoolMax) return ::operator new(n);
  // Rounds up to a multiple of 16: 40 bytes become 48, served by class 3.
  std::size_t size = (n + kGrain - 1) / kGrain * kGrain;
  SizeClass& sc = g_classes[size / kGrain];
  if (FreeBlock* b = sc.free) {
    sc.free = b->next;
    return b;
  }
  // When the tail is too short the chunk is given up for a new one. For 48-byte blocks, 682 fit in
  // 32768 bytes and the last 32 stay unused.
  if (!sc.bump || size > static_cast<std::size_t>(sc.end - sc.bump)) {
    sc.bump = static_cast<char*>(::operator new(kChunk, std::align_val_t(64)));
    sc.end = sc.bump + kChunk;
  }
  void* p = sc.bump;
  sc.bump += size;
  return p;
}

// n must be the size given to operator new, since it alone decides between heap and pool and picks
// the class. A different n could hand the block out later as a larger one than it is.
void Component::operator delete(void* p, std::size_t n) noexcept {
  if (!p) return;
  if (!kPooled || n > kPoolMax) {
    ::operator delete(p, n);
    return;
  }
  SizeClass& sc = g_classes[(n + kGrain - 1) / kGrain];
  // The old head is read before it is replaced, so the block becomes the new head and is the first
  // to be reused.
  sc.free = new (p) FreeBlock{sc.free};
}

// ---------------------------------------------------------------- names

namespace {
// A hash for the child index: a word at a time, a few multiplies for a short
// name. Equal hashes are only candidates; names are then compared exactly.
uint32_t NameHash(std::string_view s) {
  constexpr uint64_t kMul = 0xff51afd7ed558ccdull;
  const char* p = s.data();
  size_t n = s.size();
  // The length is mixed in, which separates names whose remaining bytes would load as the same
  // word.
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
      // First, middle and last byte cover lengths 1 to 3; for one byte the three reads hit the
      // same place. Words are loaded in the machine's byte order, so the hash suits lookups in
      // memory and not saved data.
      w = (uint64_t(uint8_t(p[0])) << 16) | (uint64_t(uint8_t(p[n >> 1])) << 8) | uint8_t(p[n - 1]);
    }
    h = (h ^ w) * kMul;
    h ^= h >> 32;
  }
  return static_cast<uint32_t>(h);
}
}  // namespace

// ---------------------------------------------------------------- ChildList

size_t ChildList::IndexOf(const GameObject* g) const {
  items();  // closes holes, so places are indexes
  return g->place_;
}

void ChildList::Renumber(size_t from) const {
  for (size_t i = from; i < items_.size(); ++i) items_[i]->place_ = static_cast<uint32_t>(i);
}

// Slides live children down over the holes in order, moving each hash along, because hashes[i]
// must describe items_[i]. From [A, empty, C], C moves to slot 1 and gets place 1.
void ChildList::Compact() const {
  size_t w = 0;
  std::vector<uint32_t>& hs = index_->hashes;
  for (size_t r = 0; r < items_.size(); ++r) {
    if (!items_[r]) continue;
    if (w != r) {
      items_[w] = std::move(items_[r]);
      hs[w] = hs[r];
      items_[w]->place_ = static_cast<uint32_t>(w);
    }
    ++w;
  }
  items_.resize(w);
  hs.resize(w);
  index_->holes = 0;
}

void ChildList::PushBack(std::unique_ptr<GameObject> g) {
  if (!index_) index_ = std::make_unique<Index>();
  // A place is a raw slot, holes included, so appending needs no compaction. It is set before the
  // move empties g.
  g->place_ = static_cast<uint32_t>(items_.size());
  index_->hashes.push_back(NameHash(g->name_));
  items_.push_back(std::move(g));
}

void ChildList::Insert(size_t at, std::unique_ptr<GameObject> g) {
  if (!index_) index_ = std::make_unique<Index>();
  // Holes must be closed first, or the requested position would count empty slots as siblings.
  items();
  at = std::min(at, items_.size());
  index_->hashes.insert(index_->hashes.begin() + static_cast<ptrdiff_t>(at), NameHash(g->name_));
  items_.insert(items_.begin() + static_cast<ptrdiff_t>(at), std::move(g));
  Renumber(at);
}

// Hands ownership to the caller, and dropping the result destroys the object. A hole is left in
// the middle so that the places of the other children stay valid and removal does not shift them.
std::unique_ptr<GameObject> ChildList::Take(GameObject* g) {
  const size_t at = g->place_;
  assert(at < items_.size() && items_[at].get() == g);
  std::unique_ptr<GameObject> owned = std::move(items_[at]);
  owned->place_ = GameObject::kUnlisted;
  if (at + 1 == items_.size()) {  // the last one leaves no hole
    items_.pop_back();
    index_->hashes.pop_back();
  } else {
    ++index_->holes;
  }
  return owned;
}

void ChildList::Renamed(const GameObject* g) {
  // Without the new hash, FindNamed would miss the child under its new name. Comparing the pointer
  // makes sure the slot really holds this object.
  if (g->place_ < items_.size() && items_[g->place_].get() == g) index_->hashes[g->place_] = NameHash(g->name_);
}

GameObject* ChildList::FindNamed(std::string_view name) const {
  const auto& items = this->items();
  const size_t n = items.size();
  // Must come before the hashes are read: index_ does not exist until the first child is added.
  if (n == 0) return nullptr;
  const uint32_t h = NameHash(name);
  const uint32_t* hs = index_->hashes.data();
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
    // One bit per child, bit 0 for items[i].
    unsigned hits = static_cast<unsigned>(_mm_movemask_ps(a) | (_mm_movemask_ps(b) << 4) |
                                          (_mm_movemask_ps(c) << 8) | (_mm_movemask_ps(d) << 12));
    // Takes the lowest set bit first, so among equal names the earliest sibling wins. Bits 2 and 5
    // set means trying items[i + 2], then items[i + 5].
    for (; hits; hits &= hits - 1) {
      unsigned k = static_cast<unsigned>(__builtin_ctz(hits));
      if (items[i + k]->name_ == name) return items[i + k].get();
    }
  }
#endif
  // Handles the last few children, or the whole list where SSE2 is not available.
  for (; i < n; ++i)
    if (hs[i] == h && items[i]->name_ == name) return items[i].get();
  return nullptr;
}

// ---------------------------------------------------------------- Transform

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &list_.at(static_cast<size_t>(index))->transform_;
}

// For a root object this reads its scene, so scene_ must be set.
ChildList& Transform::siblings() const { return parent_ ? parent_->list_ : go_->scene_->roots_; }

// Walks down one name per segment and follows the first match without backtracking: with two
// children called "Arm", "Arm/Hand" looks in the first alone. An empty path gives this transform,
// a trailing slash is ignored, and inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = 0;  // names are short: a plain scan beats a library call
    while (slash < path.size() && path[slash] != '/') ++slash;
    GameObject* next = cur->list_.FindNamed(path.substr(0, slash));
    if (!next) return nullptr;
    cur = &next->transform_;
    // With no slash left, removing slash + 1 characters would run past the end.
    if (slash == path.size()) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  if (go_->place_ == GameObject::kUnlisted) return -1;
  return static_cast<int>(siblings().IndexOf(go_));
}

void Transform::SetSiblingIndex(int index) {
  if (go_->place_ == GameObject::kUnlisted) return;
  ChildList& list = siblings();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  // Take runs first, so the index counts the siblings without this one. Moving A to 2 in [A, B, C]
  // leaves [B, C] and gives [B, C, A].
  list.Insert(static_cast<size_t>(index), list.Take(go_));
}

// A transform counts as its own child, which also stops SetParent from making an object its own
// parent.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Null is let through even for a root, which is then taken out and appended as the last root.
  if (newParent == parent_ && newParent) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // World values must be read now, as they depend on the old parent chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (go_->place_ == GameObject::kUnlisted) return;
  // Has to precede the change of parent_, since siblings() uses it to find the list that owns the
  // object.
  std::unique_ptr<GameObject> owned = siblings().Take(go_);
  bool wasActive = go_->activeInHierarchy_;
  if (newParent) {
    parent_ = newParent;
    go_->scene_ = newParent->go_->scene_;
    newParent->AddChild(std::move(owned));
  } else {
    parent_ = nullptr;
    Engine* e = Engine::Current();
    Scene* s = go_->scene_ ? go_->scene_ : e->activeScene();
    s->roots_.PushBack(std::move(owned));
  }
  // children keep the scene of their root
  std::function<void(GameObject*)> setScene = [&](GameObject* g) {
    g->scene_ = go_->scene_;
    for (auto& c : g->transform_.children()) setScene(c.get());
  };
  setScene(go_);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // Divides out the new parent's scale: world 2 under a parent of 4 gives local 0.5. An axis
    // where the parent's scale is 0 keeps the world value.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                  ps.z != 0 ? ws.z / ps.z : ws.z};
  }
  // Moving under an inactive parent switches the object off without touching activeSelf_, so it
  // can come back on when moved out again.
  bool nowActive = go_->activeSelf_ && (!parent_ || parent_->go_->activeInHierarchy_);
  if (nowActive != wasActive) Engine::Current()->OnActiveChanged(go_, nowActive);
}

// Works from the back, where Take leaves no hole, so [A, B, C] join the roots as C, B, A.
void Transform::DetachChildren() {
  while (!list_.empty()) list_.back()->transform_.SetParent(nullptr);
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
  // Undoes the parent's rotation first, so that rotation() multiplies back to q.
  localRotation = parent_ ? parent_->rotation().Inverse() * q : q;
}

Vector3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation, so it is only an approximation when a rotated
  // child sits under an unevenly scaled parent.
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
  // Scale, then rotate, then move; InverseTransformPoint undoes these in reverse. With scale 2 and
  // position 1 on x, 3 becomes 7, and (7 - 1) / 2 gives 3 again.
  Vector3 local = localRotation * Vector3::Scale(localScale, p) + localPosition;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = localRotation.Inverse() * (inParent - localPosition);
  // A zero scale has flattened the axis and cannot be undone, so the result there is 0.
  return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
          localScale.z != 0 ? v.z / localScale.z : 0};
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name_(std::move(n)), transform_(this) {}

void GameObject::SetName(std::string n) {
  name_ = std::move(n);
  // The sibling list caches a hash of the name, so names must change through here, and name_ has
  // to be set first.
  if (place_ != kUnlisted) transform_.siblings().Renamed(this);
}

GameObject::~GameObject() = default;

// The list owns the new object, and the returned pointer is a plain reference. Without a parent it
// joins the active scene, which must exist.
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
    s->roots_.PushBack(std::move(owned));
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
  // activeSelf_ holds the object's own wish. The engine hears of it only if the effective state
  // changes, which it does not under an inactive parent.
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
  if (!g->activeInHierarchy() || g->name() != first) return nullptr;
  if (rest.empty()) return g;
  GameObject* c = g->FindChild(rest);
  // Being active in the hierarchy covers the ancestors too, so the objects between g and c need no
  // check of their own.
  return c && c->activeInHierarchy() ? c : nullptr;
}

// The first name may match an active object at any depth, not just a root. If that object lacks
// the rest of the path, the depth-first walk goes on to later ones with the same name.
GameObject* GameObject::Find(std::string_view path) {
  std::string_view first = path, rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    first = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  GameObject* found = nullptr;
  std::function<bool(GameObject*)> walk = [&](GameObject* g) -> bool {
    // Skips the whole inactive subtree; true means carry on with the siblings.
    if (!g->activeInHierarchy()) return true;
    if ((found = FindPathActive(g, first, rest))) return false;
    const auto& children = g->transform_.children();
    for (size_t i = 0; i < children.size(); ++i)
      if (!walk(children[i].get())) return false;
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
    for (auto& c : g->transform_.children()) walk(c.get());
    return true;
  };
  Engine::Current()->ForEachRoot(walk);
  return out;
}

int GameObject::CountActiveWithTag(std::string_view t) {
  const int id = ObjectTag::Lookup(t);
  if (id < 0) return 0;
  // Counted in place, with no list: games ask every physics step.
  struct Walk {
    static int Count(const GameObject* g, int id) {
      if (!g->activeInHierarchy()) return 0;
      int n = g->tag.id() == id && !g->destroyPending_ ? 1 : 0;
      for (auto& c : g->transform_.children()) n += Count(c.get(), id);
      return n;
    }
  };
  int n = 0;
  Engine::Current()->ForEachRoot([&n, id](GameObject* g) {
    n += Walk::Count(g, id);
    return true;
  });
  return n;
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg) {
  bool any = false;
  // copy: a handler may add components. An object has few, so their ids
  // usually stay on the stack: an animation event costs no allocation.
  constexpr size_t kOnStack = 16;
  ObjectId onStack[kOnStack];
  std::vector<ObjectId> onHeap;
  const size_t n = components_.size();
  ObjectId* ids = onStack;
  if (n > kOnStack) {
    onHeap.resize(n);
    ids = onHeap.data();
  }
  // Ids and not pointers, because a handler may destroy a later component. Its id then resolves to
  // null and is skipped. Components added by a handler do not get this message.
  for (size_t i = 0; i < n; ++i) ids[i] = components_[i]->GetInstanceID();
  for (size_t i = 0; i < n; ++i)
    if (auto* c = static_cast<Component*>(detail::Resolve(ids[i]))) any |= c->CallMethod(method, arg);
  return any;
}

bool GameObject::BroadcastMessage(std::string_view method, const std::any& arg) {
  bool any = SendMessage(method, arg);
  // re-read each time: a handler may move children
  for (size_t i = 0; i < transform_.children().size(); ++i)
    any |= transform_.children()[i]->BroadcastMessage(method, arg);
  return any;
}

// ---------------------------------------------------------------- Component

const ComponentType Component::kUntyped{};

// Neither the owner nor the registered methods are copied: the copy has its own id and belongs to
// no object until Attach.
Component::Component(const Component& o) : Object(o), type_(o.type_), enabled_(o.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name_; }
bool Component::CompareTag(std::string_view t) const { return go_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return go_ && enabled_ && go_->activeInHierarchy_ && !destroyPending_;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // A component not yet attached just stores the flag.
  if (go_) Engine::Current()->OnEnabledChanged(this);
}

Component::TaskHandle Component::StartTask(Task task) {
  return Engine::Current()->scheduler_.StartTask(this, std::move(task));
}
void Component::StopTask(TaskHandle h) { Engine::Current()->scheduler_.StopTask(h); }
void Component::StopAllTasks() { Engine::Current()->scheduler_.StopTasksOf(this); }
bool Component::IsTaskRunning(TaskHandle h) const { return Engine::Current()->scheduler_.TaskRunning(h); }

void Component::Invoke(std::string_view method, float delay, const char* file, int line) {
  // The rate of -1 stands for a single call; InvokeRepeating passes its real rate instead.
  Engine::Current()->scheduler_.ScheduleInvoke(this, method, delay, -1, {file, line});
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate, const char* file, int line) {
  Engine::Current()->scheduler_.ScheduleInvoke(this, method, delay, rate, {file, line});
}
// The final true selects every method, so the empty name is not looked at; the named forms pass
// false.
void Component::CancelInvoke() { Engine::Current()->scheduler_.CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view m) { Engine::Current()->scheduler_.CancelInvokes(this, m, false); }
bool Component::IsInvoking(std::string_view m) const { return Engine::Current()->scheduler_.IsInvoking(this, m, false); }
bool Component::IsInvoking() const { return Engine::Current()->scheduler_.IsInvoking(this, {}, true); }

void Component::RegisterMethod(std::string name, std::function<void()> fn) {
  AddMethod(std::move(name), MethodFn{std::move(fn), {}});
}

void Component::RegisterMethod(std::string name, std::function<void(const std::any&)> fn) {
  AddMethod(std::move(name), MethodFn{{}, std::move(fn)});
}

// Registering a name again replaces the function. The old one lives on while a running call still
// holds its shared pointer.
void Component::AddMethod(std::string name, MethodFn fn) {
  auto shared = std::make_shared<const MethodFn>(std::move(fn));
  auto& methods = extras().methods;
  for (auto& m : methods)
    if (m.name == name) { m.fn = std::move(shared); return; }
  methods.push_back({std::move(name), std::move(shared)});
}

std::shared_ptr<const Component::MethodFn> Component::FindMethod(std::string_view name) const {
  // extras_ is empty until something needs it, so a component without registered methods stops
  // here.
  if (extras_)
    for (auto& m : extras_->methods)
      if (m.name == name) return m.fn;
  return nullptr;
}

bool Component::HandleMessage(std::string_view, const std::any&) { return false; }

// Registered functions come first; HandleMessage is asked only when none has the name. The result
// tells SendMessage whether somebody took the message.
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
  // The parent is set first because position and rotation are world values, which the setters
  // convert through the parent chain.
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
