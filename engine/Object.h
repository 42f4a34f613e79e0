#pragma once
// Scene objects, their transforms and components, and weak handles to them.
//
// Ownership: a scene owns its root objects, an object owns its children and its
// components. Everything else refers to scene objects through `Ref<T>`, a weak
// handle (registry slot plus serial) that reads null once the object is gone,
// so a freed object and a new one at the same address never get confused.
#include <any>
#include <cassert>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Engine;
class GameObject;
class Component;
class Scene;
class Task;

struct ObjectId {
  uint32_t slot = 0;
  uint32_t serial = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return slot != 0; }
  uint64_t Key() const { return (uint64_t(slot) << 32) | serial; }
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy gets an identity of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();
  ObjectId GetInstanceID() const { return id_; }

 private:
  ObjectId id_;
};

namespace detail {
Object* Resolve(ObjectId id);
ObjectId RemapForClone(ObjectId id);  // identity unless an Instantiate is copying
[[noreturn]] void NullDeref(const char* type);
}  // namespace detail

// Weak handle to a scene object or component. Copies made while Instantiate
// copies a template point at the copy's own objects, like the editor's references.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? p->GetInstanceID() : ObjectId{}) {}
  Ref(const Ref& o) : id_(detail::RemapForClone(o.id_)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.get()) {}
  // Assignment remaps like construction: a copy constructor may assign.
  Ref& operator=(const Ref& o) {
    id_ = detail::RemapForClone(o.id_);
    return *this;
  }
  Ref& operator=(T* p) { id_ = p ? p->GetInstanceID() : ObjectId{}; return *this; }
  Ref& operator=(std::nullptr_t) { id_ = {}; return *this; }

  T* get() const { return static_cast<T*>(detail::Resolve(id_)); }
  T* operator->() const {
    T* p = get();
    if (!p) detail::NullDeref(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId id_;
};

class RectTransform;

// An object's tag: a small id into the process-wide table of tag names, which
// repeat across objects. Reads, compares and assigns like a string.
class ObjectTag {
 public:
  ObjectTag() = default;  // "Untagged"
  ObjectTag(const char* s) : id_(Intern(s)) {}
  ObjectTag(const std::string& s) : id_(Intern(s)) {}
  ObjectTag(std::string_view s) : id_(Intern(s)) {}

  const std::string& str() const { return NameOf(id_); }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  size_t size() const { return str().size(); }
  size_t length() const { return str().size(); }
  bool empty() const { return str().empty(); }

  friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.id_ == b.id_; }
  friend bool operator==(const ObjectTag& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const ObjectTag& a, const char* b) { return a.str() == b; }
  friend bool operator==(const ObjectTag& a, const std::string& b) { return a.str() == b; }
  friend std::string operator+(const ObjectTag& a, std::string_view b) { return a.str() + std::string(b); }
  friend std::string operator+(std::string_view a, const ObjectTag& b) { return std::string(a) + b.str(); }
  friend std::ostream& operator<<(std::ostream& os, const ObjectTag& t);
  friend void PrintTo(const ObjectTag& t, std::ostream* os);

  // The id of a tag already in use, or -1: a tag nobody has needs no search.
  static int Lookup(std::string_view s);
  uint16_t id() const { return id_; }

 private:
  static uint16_t Intern(std::string_view s);
  static const std::string& NameOf(uint16_t id);
  uint16_t id_ = 0;
};


// The children of an object, or the roots of a scene, in display order, with
// their name hashes in step so a lookup scans a small contiguous array. Each
// object knows its place in its list, so renaming it or taking it out touches
// its own entry only; a removal leaves a hole that the next ordered read
// closes, so a batch of removals (a list cleared row by row) costs O(1) each.
class ChildList {
 public:
  ChildList() = default;
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;

  // In order, without holes.
  const std::vector<std::unique_ptr<GameObject>>& items() const {
    if (index_ && index_->holes) Compact();
    return items_;
  }
  size_t size() const { return items_.size() - (index_ ? index_->holes : 0); }
  bool empty() const { return size() == 0; }
  GameObject* at(size_t i) const { return items()[i].get(); }
  GameObject* back() const { return items().back().get(); }
  size_t IndexOf(const GameObject* g) const;

  void PushBack(std::unique_ptr<GameObject> g);
  void Insert(size_t at, std::unique_ptr<GameObject> g);  // at <= size()
  std::unique_ptr<GameObject> Take(GameObject* g);        // g must be in this list
  void Renamed(const GameObject* g);
  GameObject* FindNamed(std::string_view name) const;

 private:
  struct Index {
    std::vector<uint32_t> hashes;
    uint32_t holes = 0;
  };
  void Compact() const;
  void Renumber(size_t from) const;
  mutable std::vector<std::unique_ptr<GameObject>> items_;  // null where a child was taken
  mutable std::unique_ptr<Index> index_;                    // made with the first entry
};

// Position, rotation and scale of an object and its place in the hierarchy.
class Transform {
 public:
  explicit Transform(GameObject* go) : go_(go) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return go_; }
  Transform* parent() const { return parent_; }
  Transform* root();
  // Reparents (nullptr moves the object to its scene's roots). With
  // worldPositionStays the world position and rotation are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(list_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  // Child by name path ("Panel/Text"), inactive children included; exact
  // comparison, no allocation. nullptr when any step is missing.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }  // clamped to the last place
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::one();

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
  Vector3 lossyScale() const;
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void Translate(Vector3 d, bool world = false);
  void Rotate(Vector3 eulerDegrees, bool world = false);
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }

  // Children in display order. Ownership stays with the hierarchy.
  const std::vector<std::unique_ptr<GameObject>>& children() const { return list_.items(); }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  void AddChild(std::unique_ptr<GameObject> child) { list_.PushBack(std::move(child)); }
  ChildList& siblings() const;  // the list this object is in

  GameObject* go_;
  Transform* parent_ = nullptr;
  ChildList list_;
};

class GameObject final : public Object {
 public:
  // Creates an active object under `parent`, or at the root of the scene being
  // built or shown when parent is null.
  static GameObject* New(std::string name = "GameObject", GameObject* parent = nullptr);
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  // Updates this object's entry in its parent's child index, and nothing else.
  void SetName(std::string name);
  ObjectTag tag;  // "Untagged" until set

 private:
  // packed beside the tag id
  bool activeSelf_ : 1 = true;
  bool activeInHierarchy_ : 1 = false;
  bool destroyPending_ : 1 = false;
  bool destroyed_ : 1 = false;

 public:
  int layer = 0;  // 0..31

 private:
  friend class ChildList;
  static constexpr uint32_t kUnlisted = UINT32_MAX;
  uint32_t place_ = kUnlisted;  // index in the list that holds it, holes counted
  std::string name_;

 public:

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const;
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Show and hide hooks of the subtree run before this returns.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into `out` (cleared first), for callers that keep a list between calls.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Child object by name path, inactive ones included.
  GameObject* FindChild(std::string_view path) const;
  // Active object by name or name path, across every loaded scene and the
  // objects kept across loads.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static int CountActiveWithTag(std::string_view tag);

  // Calls the named method on every component of this object that has it.
  // Returns whether any did.
  bool SendMessage(std::string_view method, const std::any& arg = {});
  bool BroadcastMessage(std::string_view method, const std::any& arg = {});

 private:
  friend class Engine;
  friend class Scheduler;
  friend class Transform;
  friend class Component;
  friend class Scene;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
};

using ComponentCloner = std::unique_ptr<Component> (*)(const Component&);

// What the engine needs to know of a component's type, one record per type.
struct ComponentType {
  ComponentCloner cloner = nullptr;
  const std::type_info* type = &typeid(void);
  uint8_t phases = 0;  // which per-frame hooks the type overrides
};

// The base of every behaviour. Lifecycle hooks are virtual; the engine only
// visits Update, LateUpdate and FixedUpdate of types that override them.
class Component : public Object {
 public:
  // Components come from a size-class pool, so those made one after another
  // (a screen's rows, a spawner's enemies) sit next to each other in memory and
  // the per-frame walks over them stay in cache.
  static void* operator new(std::size_t n);
  static void operator delete(void* p, std::size_t n) noexcept;
  static void* operator new(std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
  static void operator delete(void* p, std::size_t n, std::align_val_t a) noexcept { ::operator delete(p, n, a); }
  static void* operator new(std::size_t, void* where) noexcept { return where; }
  static void operator delete(void*, void*) noexcept {}

  Component() = default;
  Component(const Component& o);  // editor-set state copies; runtime state starts fresh
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return go_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view t) const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const { return go_->GetComponent<T>(); }
  template <class T> T* GetComponentInChildren(bool inactive = false) const { return go_->GetComponentInChildren<T>(inactive); }
  template <class T> T* GetComponentInParent() const { return go_->GetComponentInParent<T>(); }
  template <class T> std::vector<T*> GetComponentsInChildren(bool inactive = false) const { return go_->GetComponentsInChildren<T>(inactive); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Asynchronous tasks owned by this component. A task started while the
  // object is hidden never runs; hiding or destroying the object ends them all.
  struct TaskHandle {
    uint32_t slot = 0, serial = 0;
    explicit operator bool() const { return slot != 0; }
  };
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle handle);
  void StopAllTasks();
  bool IsTaskRunning(TaskHandle handle) const;

  // Delayed and repeated calls by method name, in scaled time. They keep
  // running while the object is hidden and end when the component is destroyed.
  // A name the component neither registers nor handles is a wiring mistake,
  // logged once with the place of the call.
  void Invoke(std::string_view method, float delay, const char* file = __builtin_FILE(), int line = __builtin_LINE());
  void InvokeRepeating(std::string_view method, float delay, float rate,
                       const char* file = __builtin_FILE(), int line = __builtin_LINE());
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Method table for calls by name. A component either registers methods or
  // overrides HandleMessage.
  void RegisterMethod(std::string name, std::function<void()> fn);
  void RegisterMethod(std::string name, std::function<void(const std::any&)> fn);
  virtual bool HandleMessage(std::string_view method, const std::any& arg);
  bool CallMethod(std::string_view method, const std::any& arg = {});
  bool SendMessage(std::string_view method, const std::any& arg = {}) { return go_->SendMessage(method, arg); }

 private:
  friend class Engine;
  friend class Scheduler;
  friend class GameObject;

  // A registered method, shared so a call holds it alive even if it
  // re-registers or removes itself.
  struct MethodFn {
    std::function<void()> noArg;
    std::function<void(const std::any&)> withArg;
    void operator()(const std::any& arg) const {
      if (noArg) noArg();
      else withArg(arg);
    }
  };
  struct Method {
    std::string name;
    std::shared_ptr<const MethodFn> fn;
  };
  // Rarely used state, allocated on first use, so the part of a component
  // that the frame loop reads stays small.
  struct Extras {
    std::vector<std::pair<uint32_t, uint32_t>> timers;  // pending Invoke slots
    std::vector<TaskHandle> tasks;
    std::vector<Method> methods;
  };
  Extras& extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
  }
  std::shared_ptr<const MethodFn> FindMethod(std::string_view name) const;
  void AddMethod(std::string name, MethodFn fn);
  static const ComponentType kUntyped;

  GameObject* go_ = nullptr;
  const ComponentType* type_ = &kUntyped;
  std::unique_ptr<Extras> extras_;
  int32_t listIndex_[3] = {-1, -1, -1};
  bool enabled_ : 1 = true;
  // runtime state
  bool awakened_ : 1 = false;
  bool started_ : 1 = false;
  bool live_ : 1 = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ : 1 = false;
};

enum Phase : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

template <class T>
constexpr uint8_t PhasesOf() {
  uint8_t p = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= kLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= kFixedUpdate;
  return p;
}

template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return std::make_unique<T>(static_cast<const T&>(c));
  } else {
    return nullptr;
  }
}

template <class T>
inline constexpr ComponentType kComponentTypeOf{&CloneAs<T>, &typeid(T), PhasesOf<T>()};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  static_cast<Component*>(raw)->type_ = &kComponentTypeOf<T>;
  Attach(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyPending_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* p = GetComponent<T>()) return p;
  for (auto& ch : transform_.children()) {
    if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  out.clear();
  struct Walk {
    static void Visit(const GameObject* g, std::vector<T*>& out, bool inactive) {
      if (!inactive && !g->activeInHierarchy_) return;
      for (auto& c : g->components_)
        if (!c->destroyPending_)
          if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
      for (auto& ch : g->transform_.children()) Visit(ch.get(), out, inactive);
    }
  };
  Walk::Visit(this, out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent())
    if (auto* p = g->GetComponent<T>()) return p;
  return nullptr;
}

// Instantiate copies a template object with its subtree: names, transforms and
// each component by its copy constructor (so fields set by the scene builder
// carry over and references inside the template point into the copy), then
// wakes the copy. A template is usually kept inactive so that it never runs.
// A prefab can equally be a factory function that builds the object.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}
using Prefab = std::function<GameObject*(Transform* parent)>;

// Removal at the end of the current frame (or physics step); safe anywhere.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
