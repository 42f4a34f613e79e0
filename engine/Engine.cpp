#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <unordered_map>
#include <utility>

#include "engine/Check.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
uint32_t g_objectSerial = 0;  // process-wide, so ids of an old engine never match a new one
uint32_t g_taskSerial = 0;
uint32_t g_timerSerial = 0;
Debug::Sink g_sink;
}  // namespace

namespace detail {
extern std::unordered_map<uint64_t, ObjectId>* g_cloneMap;
extern ObjectId g_reservedId;

void ScheduleResumeAfter(TaskId id, std::coroutine_handle<> h, double s, bool realtime) {
  Engine::Current()->ResumeAfter(id, h, s, realtime);
}
void ScheduleResumeNextFrame(TaskId id, std::coroutine_handle<> h) { Engine::Current()->ResumeNextFrame(id, h); }
void ScheduleResumeEndOfFrame(TaskId id, std::coroutine_handle<> h) { Engine::Current()->ResumeEndOfFrame(id, h); }
void ScheduleResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> p) {
  Engine::Current()->ResumeWhen(id, h, std::move(p));
}
void QueueResume(TaskId id, std::coroutine_handle<> h) {
  if (Engine* e = Engine::Current()) e->QueueResume(id, h);
}
void FailTask(TaskId id, const char* what) {
  if (Engine* e = Engine::Current()) e->FailTask(id, what);
}
bool TaskAlive(TaskId id) {
  Engine* e = Engine::Current();
  return e && e->TaskAlive(id);
}
}  // namespace detail

void Task::promise_type::unhandled_exception() {
  // A failure inside a task ends that task only; the frame goes on.
  try {
    throw;
  } catch (const std::exception& ex) {
    detail::FailTask(root, ex.what());
  } catch (...) {
    detail::FailTask(root, nullptr);
  }
}

// ---------------------------------------------------------------- construction

Engine::Engine() {
  if (current_) std::fprintf(stderr, "engine: a second Engine replaces the live one\n");
  current_ = this;
  slots_.push_back({});       // slot 0 is the null id
  timerSlots_.push_back({});  // handles with slot 0 are null
  taskSlots_.push_back({});
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  active_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  Engine* previous = current_;
  current_ = this;
  for (uint32_t i = 1; i < taskSlots_.size(); ++i)
    if (taskSlots_[i].alive) { taskSlots_[i].running = 0; DestroyTaskFrame(i); }
  UnloadScene(active_);
  UnloadScene(persistent_);
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) it->reset();
  services_.clear();
  byType_.clear();
  current_ = previous == this ? nullptr : previous;
}

void Engine::InsertService(std::unique_ptr<EngineService> s) {
  auto pos = std::upper_bound(services_.begin(), services_.end(), s->order(),
                              [](int o, const std::unique_ptr<EngineService>& x) { return o < x->order(); });
  services_.insert(pos, std::move(s));
}

// ---------------------------------------------------------------- registry

ObjectId Engine::Register(Object* o) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[slot] = {o, ++g_objectSerial};
  return {slot, slots_[slot].serial};
}

void Engine::Unregister(ObjectId id) {
  if (id.slot < slots_.size() && slots_[id.slot].serial == id.serial) {
    slots_[id.slot] = {};
    freeSlots_.push_back(id.slot);
  }
}

Object* Engine::Resolve(ObjectId id) const {
  if (id.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.slot];
  return s.serial == id.serial ? s.ptr : nullptr;
}

int Engine::ExecutionOrderOf(std::type_index t) const {
  auto it = execOrder_.find(t);
  return it == execOrder_.end() ? 0 : it->second;
}

void Engine::ForEachRoot(const std::function<bool(GameObject*)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (!fn(s->roots_.at(i))) return;
  }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& r : roots_.items()) out.push_back(r.get());
  return out;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  for (auto& b : builders_)
    if (b.first == name) { b.second = std::move(builder); return; }
  builders_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
  for (auto& b : builders_)
    if (b.first == name) return true;
  return false;
}

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Debug::Log("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  pendingLoad_ = std::string(name);
  hasPendingLoad_ = true;
}

void Engine::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Debug::Log("Scene with build index " + std::to_string(index) + " couldn't be loaded");
    return;
  }
  LoadScene(builders_[index].first);
}

void Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Debug::Log("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  FlushDestroys();
  DoLoadScene(std::string(name));
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  while (!scene->roots_.empty()) {
    DestroyNow(scene->roots_.back());
  }
}

void Engine::DoLoadScene(const std::string& name) {
  int index = -1;
  SceneBuilder builder;
  for (size_t i = 0; i < builders_.size(); ++i)
    if (builders_[i].first == name) { index = static_cast<int>(i); builder = builders_[i].second; }
  if (index < 0) return;
  for (auto& s : services_) s->OnSceneUnloading(*active_);
  UnloadScene(active_);
  FlushDestroys();
  active_ = std::make_unique<Scene>();
  active_->name_ = name;
  active_->buildIndex_ = index;
  ++building_;
  builder(*active_);
  --building_;
  std::vector<Component*> comps;
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    if (!g->activeSelf_ || g->activeInHierarchy_) return;
    g->activeInHierarchy_ = true;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto& ch : g->transform_.children()) mark(ch.get());
  };
  for (size_t i = 0; i < active_->roots_.size(); ++i) mark(active_->roots_.at(i));
  WakeComponents(comps);
  for (auto& s : services_) s->OnSceneLoaded(*active_);
}

void Engine::MoveToPersistent(GameObject* g) {
  while (g->parent()) g = g->parent();
  if (g->scene_ == persistent_.get()) return;
  Scene* from = g->scene_;
  persistent_->roots_.PushBack(from->roots_.Take(g));
  std::function<void(GameObject*)> set = [&](GameObject* x) {
    x->scene_ = persistent_.get();
    for (auto& c : x->transform_.children()) set(c.get());
  };
  set(g);
}

// ---------------------------------------------------------------- lifecycle

void Engine::AddToPhases(Component* c) {
  for (int i = 0; i < 3; ++i) {
    if (!(c->type_->phases & (1 << i)) || c->listIndex_[i] != -1) continue;
    phases_[i].pending.push_back(c);
    c->listIndex_[i] = -2;
  }
}

void Engine::RemoveFromPhases(Component* c) {
  for (int i = 0; i < 3; ++i) {
    int32_t idx = c->listIndex_[i];
    if (idx >= 0) {
      phases_[i].items[idx] = nullptr;
      phases_[i].dirty = true;
    } else if (idx == -2) {
      auto& p = phases_[i].pending;
      p.erase(std::find(p.begin(), p.end(), c));
    }
    c->listIndex_[i] = -1;
  }
}

void Engine::MergePending(PhaseList& list, int which) {
  if (list.pending.empty() && !list.dirty) return;
  if (list.dirty) {
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r)
      if (list.items[r]) list.items[w++] = list.items[r];
    list.items.resize(w);
    list.dirty = false;
  }
  for (Component* c : list.pending) list.items.push_back(c);
  list.pending.clear();
  if (!execOrder_.empty()) {
    std::stable_sort(list.items.begin(), list.items.end(), [this](Component* a, Component* b) {
      return ExecutionOrderOf(*a->type_->type) < ExecutionOrderOf(*b->type_->type);
    });
  }
  for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->listIndex_[which] = static_cast<int32_t>(i);
}

template <int Which>
void Engine::RunPhase(PhaseList& list) {
  // Entries are re-read each time: a hook may disable (null) a later one.
  const size_t n = list.items.size();
  Component* const* items = list.items.data();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->live_) continue;
    if constexpr (Which == 0) c->Update();
    else if constexpr (Which == 1) c->LateUpdate();
    else c->FixedUpdate();
  }
}

void Engine::SetLive(Component* c, bool live) {
  if (c->live_ == live) return;
  c->live_ = live;
  if (live) {
    AddToPhases(c);
    if (!c->started_) pendingStart_.push_back(c->GetInstanceID());
    c->OnEnable();
  } else {
    RemoveFromPhases(c);
    c->OnDisable();
  }
}

void Engine::WakeComponents(std::vector<Component*>& comps) {
  if (!execOrder_.empty()) {
    std::stable_sort(comps.begin(), comps.end(), [this](Component* a, Component* b) {
      return ExecutionOrderOf(*a->type_->type) < ExecutionOrderOf(*b->type_->type);
    });
  }
  // Ids, not pointers: a hook may destroy a component further down the list.
  std::vector<ObjectId> ids;
  ids.reserve(comps.size());
  for (Component* c : comps) ids.push_back(c->GetInstanceID());
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Resolve(id));
    if (!c || c->destroyPending_ || !c->go_->activeInHierarchy_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    if (c->enabled_ && c->go_->activeInHierarchy_ && !c->destroyPending_) SetLive(c, true);
  }
}

void Engine::WakeSubtree(GameObject* root) {
  std::vector<Component*> comps;
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    if (!g->activeSelf_ || g->activeInHierarchy_) return;
    g->activeInHierarchy_ = true;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto& ch : g->transform_.children()) mark(ch.get());
  };
  mark(root);
  WakeComponents(comps);
}

void Engine::SleepSubtree(GameObject* root) {
  std::vector<ObjectId> ids;
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    if (!g->activeInHierarchy_) return;
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) ids.push_back(c->GetInstanceID());
    for (auto& ch : g->transform_.children()) mark(ch.get());
  };
  mark(root);
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Resolve(id));
    if (!c) continue;
    SetLive(c, false);
    StopTasksOf(c);
  }
}

void Engine::OnActiveChanged(GameObject* g, bool nowActive) {
  if (building_) return;
  if (nowActive) WakeSubtree(g);
  else SleepSubtree(g);
}

void Engine::OnEnabledChanged(Component* c) {
  if (building_ || !c->go_->activeInHierarchy_ || c->destroyPending_) return;
  SetLive(c, c->enabled_);
}

void Engine::OnComponentAttached(Component* c) {
  if (building_ || !c->go_->activeInHierarchy_) return;
  c->awakened_ = true;
  c->Awake();
  if (c->enabled_ && c->go_->activeInHierarchy_ && !c->destroyPending_) SetLive(c, true);
}

void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    startSwap_.swap(pendingStart_);
    for (size_t i = 0; i < startSwap_.size(); ++i) {
      auto* c = static_cast<Component*>(Resolve(startSwap_[i]));
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->Start();
    }
    startSwap_.clear();
  }
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(GameObject* g, float delay) {
  if (delay > 0) {
    Ref<GameObject> ref(g);
    Schedule(delay, [ref] { if (GameObject* x = ref.get()) Engine::Current()->Destroy(x, 0); });
    return;
  }
  if (g->destroyPending_) return;
  if (clock.inFixedStep) destroyInStep_ = true;
  g->destroyPending_ = true;
  destroyObjects_.push_back(g);
  StopTasksInSubtree(g);
}

void Engine::Destroy(Component* c, float delay) {
  if (delay > 0) {
    Ref<Component> ref(c);
    Schedule(delay, [ref] { if (Component* x = ref.get()) Engine::Current()->Destroy(x, 0); });
    return;
  }
  if (c->destroyPending_) return;
  if (c->live_) SetLive(c, false);
  if (clock.inFixedStep) destroyInStep_ = true;
  c->destroyPending_ = true;
  destroyComponents_.push_back(c);
  StopTasksOf(c);
}

void Engine::FlushDestroys() {
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Resolve by id: an earlier entry may already have taken a later one with it.
    std::vector<ObjectId> comps, objs;
    for (Component* c : destroyComponents_) comps.push_back(c->GetInstanceID());
    for (GameObject* g : destroyObjects_) objs.push_back(g->GetInstanceID());
    destroyComponents_.clear();
    destroyObjects_.clear();
    for (ObjectId id : comps)
      if (auto* c = static_cast<Component*>(Resolve(id))) DestroyComponentNow(c);
    for (ObjectId id : objs)
      if (auto* g = static_cast<GameObject*>(Resolve(id))) DestroyNow(g);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  SetLive(c, false);
  StopTasksOf(c);
  CancelInvokes(c, {}, true);
  if (c->awakened_) c->OnDestroy();
  auto& list = c->go_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) { list.erase(it); break; }
  }
}

void Engine::TearDown(GameObject* g) {
  g->destroyed_ = true;
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    SetLive(c, false);
    StopTasksOf(c);
    CancelInvokes(c, {}, true);
    if (c->awakened_) { c->awakened_ = false; c->OnDestroy(); }
  }
  for (size_t i = 0; i < g->transform_.children().size(); ++i) TearDown(g->transform_.children()[i].get());
}

void Engine::DestroyNow(GameObject* g) {
  if (g->destroyed_) return;
  if (g->activeInHierarchy_) SleepSubtree(g);
  TearDown(g);
  // Taking it out leaves a hole in its list rather than shifting the rest, so
  // clearing a list one row at a time stays linear.
  std::unique_ptr<GameObject> owned;
  if (g->place_ != GameObject::kUnlisted) owned = g->transform_.siblings().Take(g);
  // `owned` going out of scope deletes the subtree; each destructor frees its id.
}

// ---------------------------------------------------------------- clone

GameObject* Engine::Clone(const GameObject* orig, Transform* parent, bool worldPositionStays) {
  std::unordered_map<uint64_t, ObjectId> map;
  std::function<void(const GameObject*)> reserve = [&](const GameObject* g) {
    map[g->GetInstanceID().Key()] = Reserve();
    for (auto& c : g->components_) map[c->GetInstanceID().Key()] = Reserve();
    for (auto& ch : g->transform_.children()) reserve(ch.get());
  };
  reserve(orig);
  std::unique_ptr<GameObject> root;
  {
    // A copy constructor that throws leaves the engine as it was: the copies made
    // so far are freed as the exception unwinds, the ids reserved for the rest
    // are released, and building and reference remapping end.
    struct Restore {
      Engine& e;
      std::unordered_map<uint64_t, ObjectId>& map;
      std::unordered_map<uint64_t, ObjectId>* previousMap = detail::g_cloneMap;
      bool done = false;
      ~Restore() {
        --e.building_;
        detail::g_cloneMap = previousMap;
        if (done) return;
        detail::g_reservedId = {};
        for (auto& [key, id] : map)
          if (id.slot < e.slots_.size() && e.slots_[id.slot].serial == id.serial && !e.slots_[id.slot].ptr)
            e.Unregister(id);
      }
    } restore{*this, map};
    detail::g_cloneMap = &map;
    ++building_;
    std::function<std::unique_ptr<GameObject>(const GameObject*)> copy =
        [&](const GameObject* g) -> std::unique_ptr<GameObject> {
      detail::g_reservedId = map[g->GetInstanceID().Key()];
      std::unique_ptr<GameObject> n(new GameObject(g->name_));
      n->tag = g->tag;
      n->layer = g->layer;
      n->activeSelf_ = g->activeSelf_;
      n->transform_.localPosition = g->transform_.localPosition;
      n->transform_.localRotation = g->transform_.localRotation;
      n->transform_.localScale = g->transform_.localScale;
      for (auto& c : g->components_) {
        ObjectId reserved = map[c->GetInstanceID().Key()];
        if (c->destroyPending_ || !c->type_->cloner) { Unregister(reserved); continue; }
        detail::g_reservedId = reserved;
        std::unique_ptr<Component> nc = c->type_->cloner(*c);
        if (!nc) {
          detail::g_reservedId = {};
          Unregister(reserved);
          Debug::Log("Instantiate: a component of '" + g->name_ + "' cannot be copied");
          continue;
        }
        nc->go_ = n.get();
        n->components_.push_back(std::move(nc));
      }
      for (auto& ch : g->transform_.children()) {
        if (ch->destroyPending_) continue;
        auto nch = copy(ch.get());
        nch->transform_.parent_ = &n->transform_;
        n->transform_.AddChild(std::move(nch));
      }
      return n;
    };
    root = copy(orig);
    restore.done = true;
  }
  GameObject* r = root.get();
  Scene* scene = parent ? parent->gameObject()->scene_ : active_.get();
  std::function<void(GameObject*)> setScene = [&](GameObject* x) {
    x->scene_ = scene;
    for (auto& c : x->transform_.children()) setScene(c.get());
  };
  setScene(r);
  if (parent) {
    r->transform_.parent_ = parent;
    parent->AddChild(std::move(root));
  } else {
    scene->roots_.PushBack(std::move(root));
  }
  if (worldPositionStays && parent) {
    r->transform_.SetPosition(orig->transform_.position());
    r->transform_.SetRotation(orig->transform_.rotation());
  }
  bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
  if (r->activeSelf_ && parentActive && !building_) WakeSubtree(r);
  return r;
}

// ---------------------------------------------------------------- timers

TimerHandle Engine::AddTimer(TimerSlot s, double delay) {
  uint32_t slot;
  if (!freeTimers_.empty()) {
    slot = freeTimers_.back();
    freeTimers_.pop_back();
  } else {
    slot = static_cast<uint32_t>(timerSlots_.size());
    timerSlots_.emplace_back();
  }
  s.serial = ++g_timerSerial;
  s.alive = true;
  bool realtime = s.realtime;
  timerSlots_[slot] = std::move(s);
  ++liveTimers_;
  double now = realtime ? clock.realtimeSinceStartup : clock.time;
  PushTimerEntry(slot, now + std::max(0.0, delay));
  return {slot, timerSlots_[slot].serial};
}

static bool Later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

void Engine::PushTimerEntry(uint32_t slot, double due) {
  auto& heap = timerSlots_[slot].realtime ? realHeap_ : scaledHeap_;
  heap.push_back({due, timerSeq_++, slot, timerSlots_[slot].serial});
  std::push_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return Later(a, b); });
}

void Engine::FreeTimer(uint32_t slot) {
  TimerSlot& s = timerSlots_[slot];
  if (!s.alive) return;
  s.alive = false;
  s.fn = nullptr;
  s.handle = {};
  if (s.owner) {
    if (auto* c = static_cast<Component*>(Resolve(s.owner)); c && c->extras_) {
      auto& t = c->extras_->timers;
      for (auto it = t.begin(); it != t.end(); ++it)
        if (it->first == slot && it->second == s.serial) { t.erase(it); break; }
    }
  }
  s.owner = {};
  s.method.clear();
  --liveTimers_;
  freeTimers_.push_back(slot);
}

TimerHandle Engine::Schedule(double delay, std::function<void()> fn, bool realtime) {
  TimerSlot s;
  s.fn = std::move(fn);
  s.realtime = realtime;
  return AddTimer(std::move(s), delay);
}

void Engine::Cancel(TimerHandle h) {
  if (h.slot && h.slot < timerSlots_.size() && timerSlots_[h.slot].serial == h.serial) FreeTimer(h.slot);
}

void Engine::RunTimers(std::vector<TimerEntry>& heap, double now, uint64_t phaseSeq) {
  auto cmp = [](auto& a, auto& b) { return Later(a, b); };
  // Frame times are sums of steps: a wait of 15 steps of 1/60 s can come out
  // a rounding error short of 0.25 s and must still end in its 15th frame.
  constexpr double kRounding = 1e-9;
  while (!heap.empty()) {
    TimerEntry top = heap.front();
    if (top.due > now + kRounding || top.seq >= phaseSeq) break;
    std::pop_heap(heap.begin(), heap.end(), cmp);
    heap.pop_back();
    TimerSlot& s = timerSlots_[top.slot];
    if (!s.alive || s.serial != top.serial) continue;
    if (s.handle) {
      TaskId id = s.task;
      auto h = s.handle;
      FreeTimer(top.slot);
      Resume(id, h);
    } else if (s.owner) {
      // The call may cancel, reuse or move the slot: take what it needs first.
      // A registered method is held by a shared copy; only a name answered by
      // HandleMessage is copied out.
      auto* c = static_cast<Component*>(Resolve(s.owner));
      auto fn = c ? c->FindMethod(s.method) : nullptr;
      std::string method;
      const bool repeat = s.rate >= 0;
      if (c && !fn) method = repeat ? s.method : std::move(s.method);
      if (repeat) {
        heap.push_back({top.due + std::max(s.rate, 1e-4), timerSeq_++, top.slot, top.serial});
        std::push_heap(heap.begin(), heap.end(), cmp);
      } else {
        FreeTimer(top.slot);
      }
      if (fn) {
        (*fn)(std::any{});
      } else if (c && !c->HandleMessage(method, std::any{})) {
        Debug::Log("Trying to Invoke method: " + c->name() + "." + method + " couldn't be called.");
      }
    } else {
      auto fn = std::move(s.fn);
      FreeTimer(top.slot);
      if (fn) fn();
    }
  }
}

TimerHandle Engine::ScheduleInvoke(Component* c, std::string_view method, double delay, double rate) {
  if (c->destroyPending_) return {};
  TimerSlot s;
  s.owner = c->GetInstanceID();
  s.method = std::string(method);
  s.rate = rate;
  TimerHandle h = AddTimer(std::move(s), delay);
  c->extras().timers.push_back({h.slot, h.serial});
  return h;
}

void Engine::CancelInvokes(Component* c, std::string_view method, bool all) {
  if (!c->extras_) return;
  // Backwards: FreeTimer erases the entry being looked at and nothing else.
  auto& list = c->extras_->timers;
  for (size_t i = list.size(); i-- > 0;) {
    auto [slot, serial] = list[i];
    TimerSlot& s = timerSlots_[slot];
    if (s.alive && s.serial == serial && (all || s.method == method)) FreeTimer(slot);
  }
}

bool Engine::IsInvoking(const Component* c, std::string_view method, bool any) const {
  if (!c->extras_) return false;
  for (auto [slot, serial] : c->extras_->timers) {
    const TimerSlot& s = timerSlots_[slot];
    if (s.alive && s.serial == serial && (any || s.method == method)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- tasks

Component::TaskHandle Engine::StartTask(Component* owner, Task task) {
  Task::Handle h = task.Release();
  if (!h) return {};
  if (!owner || !owner->go_ || !owner->go_->activeInHierarchy_ || owner->destroyPending_) {
    Debug::Log("Coroutine couldn't be started because the the game object '" +
               (owner && owner->go_ ? owner->go_->name_ : std::string("?")) + "' is inactive!");
    h.destroy();
    return {};
  }
  uint32_t slot;
  // A task being ended starts nothing more, and a doomed owner runs nothing.
  bool doomed = false;  // waiting to be destroyed, itself or through a parent
  for (const GameObject* g = owner->go_; g && !doomed; g = g->parent()) doomed = g->destroyPending_;
  if ((runningTask_ && !TaskAlive(runningTask_)) || doomed) {
    h.destroy();
    return {};
  }
  if (!freeTasks_.empty()) {
    slot = freeTasks_.back();
    freeTasks_.pop_back();
  } else {
    slot = static_cast<uint32_t>(taskSlots_.size());
    taskSlots_.emplace_back();
  }
  TaskSlot& t = taskSlots_[slot];
  t = TaskSlot{};
  t.serial = ++g_taskSerial;
  t.alive = true;
  t.root = h;
  t.owner = owner->GetInstanceID();
  ++liveTasks_;
  TaskId id{slot, t.serial};
  h.promise().root = id;
  owner->extras().tasks.push_back({slot, t.serial});
  Resume(id, h);
  return {slot, id.serial};
}

bool Engine::TaskAlive(TaskId id) const {
  if (!id.slot || id.slot >= taskSlots_.size()) return false;
  const TaskSlot& t = taskSlots_[id.slot];
  return t.alive && t.serial == id.serial && !t.failed && !t.killRequested;
}

bool Engine::TaskRunning(Component::TaskHandle h) const { return TaskAlive({h.slot, h.serial}); }

void Engine::FailTask(TaskId id, std::string_view what) {
  if (!id.slot || id.slot >= taskSlots_.size() || taskSlots_[id.slot].serial != id.serial) return;
  TaskSlot& t = taskSlots_[id.slot];
  t.failed = true;
  auto* owner = static_cast<Component*>(Resolve(t.owner));
  std::string line = "task of '" + (owner && owner->go_ ? owner->go_->name() : std::string("?")) +
                     "' ended by an exception";
  if (!what.empty()) line += ": " + std::string(what);
  Debug::Log(line);
}

void Engine::Resume(TaskId id, std::coroutine_handle<> h) {
  if (!TaskAlive(id)) return;
  taskSlots_[id.slot].running++;
  TaskId outer = std::exchange(runningTask_, id);
  h.resume();
  runningTask_ = outer;
  TaskSlot& t = taskSlots_[id.slot];
  t.running--;
  if (t.running == 0 && t.alive && (t.root.done() || t.killRequested || t.failed)) DestroyTaskFrame(id.slot);
}

void Engine::KillTask(uint32_t slot) {
  TaskSlot& t = taskSlots_[slot];
  if (!t.alive) return;
  if (t.running > 0) t.killRequested = true;  // destroyed once it suspends
  else DestroyTaskFrame(slot);
}

void Engine::DestroyTaskFrame(uint32_t slot) {
  TaskSlot& t = taskSlots_[slot];
  if (!t.alive) return;
  t.alive = false;
  Task::Handle root = std::exchange(t.root, {});
  uint32_t serial = t.serial;
  if (auto* c = static_cast<Component*>(Resolve(t.owner)); c && c->extras_) {
    auto& list = c->extras_->tasks;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->slot == slot && it->serial == serial) { list.erase(it); break; }
  }
  --liveTasks_;
  freeTasks_.push_back(slot);
  if (root) root.destroy();  // runs the destructors of the task's locals
}

void Engine::StopTask(Component::TaskHandle h) {
  if (TaskAlive({h.slot, h.serial})) KillTask(h.slot);
}

void Engine::StopTasksOf(Component* c) {
  if (!c->extras_) return;
  // Backwards, re-reading the list: ending a task runs its destructors, which
  // may stop or start others. Entries only leave or join at the end, so no
  // task that was running when this began is passed over.
  auto& list = c->extras_->tasks;
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) {
      if (list.empty()) break;
      i = list.size() - 1;
    }
    Component::TaskHandle h = list[i];
    if (h.slot < taskSlots_.size() && taskSlots_[h.slot].alive && taskSlots_[h.slot].serial == h.serial)
      KillTask(h.slot);
  }
}

void Engine::StopTasksInSubtree(GameObject* root) {
  // Ids first: ending a task runs its clean-up, which may change the subtree.
  std::vector<ObjectId> ids;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    for (auto& c : g->components_)
      if (c->extras_ && !c->extras_->tasks.empty()) ids.push_back(c->GetInstanceID());
    for (auto& ch : g->transform_.children()) collect(ch.get());
  };
  collect(root);
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(Resolve(id))) StopTasksOf(c);
}

void Engine::ResumeAfter(TaskId id, std::coroutine_handle<> h, double seconds, bool realtime) {
  TimerSlot s;
  s.task = id;
  s.handle = h;
  s.realtime = realtime;
  AddTimer(std::move(s), seconds);
}

void Engine::ResumeNextFrame(TaskId id, std::coroutine_handle<> h) { nextFrame_.push_back({id, h}); }
void Engine::ResumeEndOfFrame(TaskId id, std::coroutine_handle<> h) { endOfFrame_.push_back({id, h}); }
void Engine::ResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> pred) {
  conditions_.push_back({id, h, std::move(pred)});
}
void Engine::QueueResume(TaskId id, std::coroutine_handle<> h) { queued_.push_back({id, h}); }

void Engine::RunTaskPhase() {
  for (size_t i = 0; i < queued_.size(); ++i) {
    Wake w = queued_[i];
    Resume(w.id, w.h);
  }
  queued_.clear();
  uint64_t seq = timerSeq_;
  RunTimers(scaledHeap_, clock.time, seq);
  RunTimers(realHeap_, clock.realtimeSinceStartup, seq);
  nextFrameSwap_.swap(nextFrame_);
  for (size_t i = 0; i < nextFrameSwap_.size(); ++i) Resume(nextFrameSwap_[i].id, nextFrameSwap_[i].h);
  nextFrameSwap_.clear();
  if (!conditions_.empty()) {
    size_t n = conditions_.size();
    std::vector<Wake> ready;
    size_t w = 0;
    for (size_t r = 0; r < n; ++r) {
      CondWake& c = conditions_[r];
      if (!TaskAlive(c.id)) continue;
      bool ok = false;
      try { ok = c.pred(); } catch (...) { ok = false; }
      if (ok) ready.push_back({c.id, c.h});
      else if (w != r) conditions_[w++] = std::move(c);
      else ++w;
    }
    // keep conditions registered while the predicates ran
    conditions_.erase(conditions_.begin() + static_cast<long>(w), conditions_.begin() + static_cast<long>(n));
    for (auto& x : ready) Resume(x.id, x.h);
  }
}

// ---------------------------------------------------------------- frame

void Engine::Step(double dt) {
  if (!(dt >= 0)) dt = 0;
  clock.realtimeSinceStartup += dt;
  float udt = static_cast<float>(std::min<double>(dt, clock.maximumDeltaTime));
  clock.unscaledDeltaTime = udt;
  clock.unscaledTime += udt;
  clock.deltaTime = udt * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.smoothDeltaTime = clock.frameCount == 0 ? clock.deltaTime
                                                 : clock.smoothDeltaTime * 0.8f + clock.deltaTime * 0.2f;
  ++clock.frameCount;

  for (size_t i = 0; i < services_.size(); ++i) services_[i]->BeginFrame();

  if (clock.timeScale > 0 && clock.fixedDeltaTime > 0) {
    fixedAccumulator_ += clock.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= clock.fixedDeltaTime) {
      fixedAccumulator_ -= clock.fixedDeltaTime;
      clock.fixedTime += clock.fixedDeltaTime;
      clock.inFixedStep = true;
      RunPhase<2>(phases_[2]);
      for (size_t i = 0; i < services_.size(); ++i) services_[i]->AfterFixedStep();
      clock.inFixedStep = false;
      // what the step removed goes now, so later steps never see it
      if (std::exchange(destroyInStep_, false)) FlushDestroys();
    }
  }

  RunTaskPhase();
  RunStarts();
  for (int i = 0; i < 3; ++i) MergePending(phases_[i], i);
  RunPhase<0>(phases_[0]);
  RunPhase<1>(phases_[1]);

  endSwap_.swap(endOfFrame_);
  for (size_t i = 0; i < endSwap_.size(); ++i) Resume(endSwap_[i].id, endSwap_[i].h);
  endSwap_.clear();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->EndFrame();

  FlushDestroys();
  if (hasPendingLoad_) {
    hasPendingLoad_ = false;
    std::string name = std::move(pendingLoad_);
    DoLoadScene(name);
  }
}

void Engine::BroadcastApp(const std::function<void(Component*)>& fn) {
  std::vector<ObjectId> ids;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeInHierarchy_) return;
    for (auto& c : g->components_)
      if (c->live_) ids.push_back(c->GetInstanceID());
    for (auto& ch : g->transform_.children()) walk(ch.get());
  };
  ForEachRoot([&](GameObject* g) { walk(g); return true; });
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(Resolve(id))) fn(c);
}

void Engine::SetFocus(bool focused) {
  for (auto& s : services_) s->OnFocus(focused);
  BroadcastApp([&](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SetPaused(bool paused) {
  for (auto& s : services_) s->OnPause(paused);
  BroadcastApp([&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
  BroadcastApp([](Component* c) { c->OnApplicationQuit(); });
  for (auto& s : services_) s->OnQuit();
  quitRequested_ = true;
}

// ---------------------------------------------------------------- facades

static Engine& E() { return *Engine::Current(); }

float Time::deltaTime() { return E().clock.inFixedStep ? E().clock.fixedDeltaTime : E().clock.deltaTime; }
float Time::unscaledDeltaTime() { return E().clock.unscaledDeltaTime; }
float Time::smoothDeltaTime() { return E().clock.smoothDeltaTime; }
float Time::fixedDeltaTime() { return E().clock.fixedDeltaTime; }
void Time::SetFixedDeltaTime(float v) { if (v > 0) E().clock.fixedDeltaTime = v; }
float Time::time() { return static_cast<float>(E().clock.inFixedStep ? E().clock.fixedTime : E().clock.time); }
double Time::timeAsDouble() { return E().clock.time; }
float Time::unscaledTime() { return static_cast<float>(E().clock.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(E().clock.realtimeSinceStartup); }
float Time::fixedTime() { return static_cast<float>(E().clock.fixedTime); }
int64_t Time::frameCount() { return E().clock.frameCount; }
float Time::timeScale() { return E().clock.timeScale; }
void Time::SetTimeScale(float v) { E().clock.timeScale = std::max(0.f, v); }
float Time::maximumDeltaTime() { return E().clock.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float v) { if (v > 0) E().clock.maximumDeltaTime = v; }
bool Time::inFixedTimeStep() { return E().clock.inFixedStep; }

void SceneManager::LoadScene(std::string_view name) { E().LoadScene(name); }
void SceneManager::LoadScene(int index) { E().LoadScene(index); }
void SceneManager::ReloadScene() {
  if (Scene* s = E().activeScene(); s && !s->name().empty()) E().LoadScene(s->name());
}
std::string SceneManager::ActiveSceneName() { return E().activeScene() ? E().activeScene()->name() : ""; }
int SceneManager::ActiveSceneBuildIndex() { return E().activeScene() ? E().activeScene()->buildIndex() : -1; }

void Application::SetTargetFrameRate(int fps) { E().targetFrameRate = fps; }
int Application::targetFrameRate() { return E().targetFrameRate; }
void Application::SetVSyncCount(int n) { E().vSyncCount = n; }
int Application::vSyncCount() { return E().vSyncCount; }
void Application::SetRunInBackground(bool v) { E().runInBackground = v; }
bool Application::runInBackground() { return E().runInBackground; }
void Application::Quit() { E().Quit(); }

void Random::InitState(uint32_t seed) { E().rng().seed(seed); }
int Random::RangeMaxExclusive(int lo, int hi) {
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(E().rng());
}
int Random::RangeInclusive(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(E().rng());
}
float Random::Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  // inclusive of both ends: draw on a grid that contains hi
  uint32_t r = E().rng()();
  return lo + (hi - lo) * (static_cast<float>(r) / 4294967295.f);
}
float Random::value() { return Range(0.f, 1.f); }

void Debug::Log(std::string_view line) {
  if (g_sink) g_sink(line);
  else {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}
void Debug::SetSink(Sink sink) { g_sink = std::move(sink); }

void detail::WiringMissing(bool& logged, const char* file, int line, std::string_view what) {
  if (std::exchange(logged, true)) return;
  // The path from the source tree's top, as people name the file.
  std::string_view path(file);
  size_t top = std::string_view::npos;
  for (std::string_view room : {"/engine/", "/client/", "/platform/", "/app/", "/sandbox/", "/tests/", "/bench/"})
    top = std::min(top, path.find(room));
  if (top != std::string_view::npos) path.remove_prefix(top + 1);
  Debug::Log("wiring: '" + std::string(what) + "' is missing (" + std::string(path) + ":" + std::to_string(line) + ")");
}

}  // namespace engine
