/*
 * Runs the object world of one engine frame by frame: scenes are built, woken and torn down here,
 * components move through their hooks, and trees are cloned. Step drives the rest: fixed steps,
 * tasks, starts, the update phases, then the pending destroys and at most one scene load. Anything
 * a hook may invalidate is put off or looked up again by id: newly enabled components wait in
 * pending lists, destroys wait for a flush, and walks over components hold ObjectIds. While
 * building_ is above zero no wake or sleep hook runs, so a scene or clone is complete before its
 * first Awake. The facades at the end read and write whichever engine is current.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/Check.h"

namespace engine {

Engine* Engine::current_ = nullptr;

namespace {
// While this is empty, log lines go to stderr.
Debug::Sink g_sink;
}  // namespace

namespace detail {
// Clone sets these two while it copies: the table from each original's id key to the id kept for
// its copy, and the id meant for the object constructed next.
extern std::unordered_map<uint64_t, ObjectId>* g_cloneMap;
extern ObjectId g_reservedId;

// The four waits below use the current engine without a test, so a task may start waiting only
// while an Engine is live.
void ScheduleResumeAfter(TaskId id, std::coroutine_handle<> h, double s, bool realtime) {
  Engine::Current()->scheduler_.ResumeAfter(id, h, s, realtime);
}
void ScheduleResumeNextFrame(TaskId id, std::coroutine_handle<> h) { Engine::Current()->scheduler_.ResumeNextFrame(id, h); }
void ScheduleResumeEndOfFrame(TaskId id, std::coroutine_handle<> h) { Engine::Current()->scheduler_.ResumeEndOfFrame(id, h); }
void ScheduleResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> p) {
  Engine::Current()->scheduler_.ResumeWhen(id, h, std::move(p));
}
// Unlike the waits above, these last three accept that no engine is live: the resume or failure is
// dropped, and every task counts as ended.
void QueueResume(TaskId id, std::coroutine_handle<> h) {
  if (Engine* e = Engine::Current()) e->scheduler_.QueueResume(id, h);
}
void FailTask(TaskId id, const char* what) {
  if (Engine* e = Engine::Current()) e->scheduler_.FailTask(id, what ? what : "");
}
bool TaskAlive(TaskId id) {
  Engine* e = Engine::Current();
  return e && e->scheduler_.TaskAlive(id);
}
}  // namespace detail

void Task::promise_type::unhandled_exception() {
  // A failure inside a task ends that task only; the frame goes on.
  try {
    // Rethrows the exception being handled so its type can be told apart. A std::exception passes
    // its text on; anything else has none, and FailTask turns the null into an empty string.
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
  persistent_ = std::make_unique<Scene>();
  persistent_->name_ = "DontDestroyOnLoad";
  persistent_->persistent_ = true;
  // The first active scene has no name and build index -1, so objects can be created before any
  // load.
  active_ = std::make_unique<Scene>();
}

Engine::~Engine() {
  // OnDisable and OnDestroy hooks reach the engine through Current(), so the dying engine makes
  // itself current for the teardown. Services are cleared last because those hooks may still call
  // them. If a newer engine had replaced this one, it becomes current again; otherwise none is.
  Engine* previous = current_;
  current_ = this;
  scheduler_.EndAllTasks();
  UnloadScene(active_);
  UnloadScene(persistent_);
  services_.Clear();
  current_ = previous == this ? nullptr : previous;
}

int Engine::ExecutionOrderOf(std::type_index t) const {
  auto it = execOrder_.find(t);
  return it == execOrder_.end() ? 0 : it->second;
}

void Engine::ForEachRoot(const std::function<bool(GameObject*)>& fn) const {
  for (Scene* s : {active_.get(), persistent_.get()}) {
    if (!s) continue;
    // The size is read again on each pass, so roots that fn adds to this scene are visited too.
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

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_.Register(std::move(name), std::move(builder)); }

bool Engine::HasScene(std::string_view name) const { return scenes_.IndexOf(name) >= 0; }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Debug::Log("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  scenes_.Request(std::string(name));
}

void Engine::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Debug::Log("Scene with build index " + std::to_string(index) + " couldn't be loaded");
    return;
  }
  LoadScene(scenes_.NameAt(index));
}

void Engine::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Debug::Log("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // The destroy lists hold raw pointers into the scene about to be freed, so they are emptied
  // before the load. Step keeps the same order.
  FlushDestroys();
  DoLoadScene(std::string(name));
}

void Engine::UnloadScene(std::unique_ptr<Scene>& scene) {
  if (!scene) return;
  // Tests the list again after each root, so a root created by a teardown hook is destroyed as
  // well.
  while (!scene->roots_.empty()) {
    DestroyNow(scene->roots_.back());
  }
}

void Engine::DoLoadScene(const std::string& name) {
  const int index = scenes_.IndexOf(name);
  if (index < 0) return;
  SceneBuilder builder = scenes_.BuilderAt(index);  // a copy: the build may register scenes
  // Services hear of the unload while the old scene's objects still exist.
  services_.Each([&](EngineService& s) { s.OnSceneUnloading(*active_); });
  UnloadScene(active_);
  FlushDestroys();
  active_ = std::make_unique<Scene>();
  active_->name_ = name;
  active_->buildIndex_ = index;
  // Raising building_ holds back Awake and OnEnable while the builder attaches components and
  // toggles objects. They run below, when an Awake can already find every object the builder made.
  ++building_;
  builder(*active_);
  --building_;
  std::vector<Component*> comps;
  // Collects components parent first and marks their objects active. An object switched off by the
  // builder is skipped with its whole subtree, which gets its Awake when it is first shown.
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    if (!g->activeSelf_ || g->activeInHierarchy_) return;
    g->activeInHierarchy_ = true;
    for (auto& c : g->components_) comps.push_back(c.get());
    for (auto& ch : g->transform_.children()) mark(ch.get());
  };
  for (size_t i = 0; i < active_->roots_.size(); ++i) mark(active_->roots_.at(i));
  WakeComponents(comps);
  // At this point Awake and OnEnable have run, but Start waits for the next Step.
  services_.Each([&](EngineService& s) { s.OnSceneLoaded(*active_); });
}

void Engine::MoveToPersistent(GameObject* g) {
  while (g->parent()) g = g->parent();
  // Only roots sit in a scene's list, so the whole tree around g moves, not g alone.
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
  // Bit i of the type's phases selects list i: 0 Update, 1 LateUpdate, 2 FixedUpdate, so a mask of
  // 5 means Update and FixedUpdate. listIndex_ is -1 when unlisted, -2 while pending, and
  // otherwise the position in items. New entries wait in pending because a running phase must not
  // see items grow.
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
      // The entry is nulled, not erased: a phase may be walking this list, and the other
      // components' stored indices must stay right until MergePending closes the gap.
      phases_[i].items[idx] = nullptr;
      phases_[i].dirty = true;
    } else if (idx == -2) {
      auto& p = phases_[i].pending;
      p.erase(std::find(p.begin(), p.end(), c));
    }
    c->listIndex_[i] = -1;
  }
}

// Closes gaps, appends the newcomers, sorts by execution order and renumbers. For example, items
// [A, null, C] with D pending become [A, C, D] at indices 0, 1, 2. It moves elements and may
// reallocate, so it must not run inside a phase.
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
    // The sort is stable: components of equal order keep the sequence in which they were added.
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
  // This pointer stays valid through the loop because hooks only null entries in items; growth
  // happens in MergePending, between phases.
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
  // Returning when nothing changes keeps OnEnable and OnDisable strictly alternating, however
  // often callers repeat a request. The flag and the phase lists are updated before the hook, so a
  // hook that toggles its own component again meets a consistent state.
  if (c->live_ == live) return;
  c->live_ = live;
  if (live) {
    AddToPhases(c);
    // A component disabled and enabled again before its Start is queued twice; RunStarts skips the
    // second entry by started_.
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
  Scratch<ObjectId> lease(idScratch_);
  std::vector<ObjectId>& ids = lease.list;
  for (Component* c : comps) ids.push_back(c->GetInstanceID());
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(registry_.Resolve(id));
    // An earlier component's hook may have destroyed this one or hidden its object since the list
    // was made.
    if (!c || c->destroyPending_ || !c->go_->activeInHierarchy_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    // Tested again because Awake itself may disable, hide or destroy the component. Each OnEnable
    // directly follows its own Awake, before the next component's Awake.
    if (c->enabled_ && c->go_->activeInHierarchy_ && !c->destroyPending_) SetLive(c, true);
  }
}

void Engine::MarkAwake(GameObject* g, std::vector<Component*>& comps) {
  // Stops at an object that is switched off itself or already active. The flags of the whole
  // subtree are set before any hook runs, so hooks see the final state.
  if (!g->activeSelf_ || g->activeInHierarchy_) return;
  g->activeInHierarchy_ = true;
  for (auto& c : g->components_) comps.push_back(c.get());
  for (auto& ch : g->transform_.children()) MarkAwake(ch.get(), comps);
}

void Engine::MarkAsleep(GameObject* g, std::vector<ObjectId>& ids) {
  if (!g->activeInHierarchy_) return;
  g->activeInHierarchy_ = false;
  for (auto& c : g->components_) ids.push_back(c->GetInstanceID());
  for (auto& ch : g->transform_.children()) MarkAsleep(ch.get(), ids);
}

// Showing and hiding pooled objects happens every few frames: the lists come
// from buffers kept for the next time (one per nesting level, as a hook may
// show or hide another object while a list is in use).
void Engine::WakeSubtree(GameObject* root) {
  Scratch<Component*> lease(compScratch_);
  MarkAwake(root, lease.list);
  WakeComponents(lease.list);
}

void Engine::SleepSubtree(GameObject* root) {
  Scratch<ObjectId> lease(idScratch_);
  std::vector<ObjectId>& ids = lease.list;
  MarkAsleep(root, ids);
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(registry_.Resolve(id));
    if (!c) continue;
    SetLive(c, false);
    // Hiding an object ends its components' tasks but leaves their delayed calls, which are
    // cancelled only on destruction. OnEnabledChanged stops neither.
    scheduler_.StopTasksOf(c);
  }
}

void Engine::OnActiveChanged(GameObject* g, bool nowActive) {
  // During a build nothing wakes or sleeps here; the scene load or the outermost clone wakes the
  // finished tree.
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
  // Awake runs even for a component attached disabled; only OnEnable and the phases depend on
  // enabled_.
  c->awakened_ = true;
  c->Awake();
  if (c->enabled_ && c->go_->activeInHierarchy_ && !c->destroyPending_) SetLive(c, true);
}

void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    // Swapping lets a Start enable further components: they land in the emptied queue, and the
    // outer loop starts them in this same pass, before Update. Both buffers keep their capacity.
    startSwap_.swap(pendingStart_);
    for (size_t i = 0; i < startSwap_.size(); ++i) {
      auto* c = static_cast<Component*>(registry_.Resolve(startSwap_[i]));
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
    // The Ref reads as null if the object was destroyed before the delay ran out, and the timer
    // then does nothing.
    scheduler_.Schedule(delay, [ref] { if (GameObject* x = ref.get()) Engine::Current()->Destroy(x, 0); });
    return;
  }
  if (g->destroyPending_) return;
  if (clock.inFixedStep) destroyInStep_ = true;
  g->destroyPending_ = true;
  destroyObjects_.push_back(g);
  // Tasks end at once, but the components stay live until the flush and still get Update or
  // LateUpdate calls in between.
  scheduler_.StopTasksInSubtree(g);
}

void Engine::Destroy(Component* c, float delay) {
  if (delay > 0) {
    Ref<Component> ref(c);
    scheduler_.Schedule(delay, [ref] { if (Component* x = ref.get()) Engine::Current()->Destroy(x, 0); });
    return;
  }
  if (c->destroyPending_) return;
  // A single component goes quiet immediately: OnDisable runs here, while OnDestroy and the
  // deletion wait for the flush.
  if (c->live_) SetLive(c, false);
  if (clock.inFixedStep) destroyInStep_ = true;
  c->destroyPending_ = true;
  destroyComponents_.push_back(c);
  scheduler_.StopTasksOf(c);
}

void Engine::FlushDestroys() {
  // Loops because OnDisable and OnDestroy hooks may ask for more destroys.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Resolve by id: an earlier entry may already have taken a later one with it.
    std::vector<ObjectId> comps, objs;
    for (Component* c : destroyComponents_) comps.push_back(c->GetInstanceID());
    for (GameObject* g : destroyObjects_) objs.push_back(g->GetInstanceID());
    destroyComponents_.clear();
    destroyObjects_.clear();
    for (ObjectId id : comps)
      if (auto* c = static_cast<Component*>(registry_.Resolve(id))) DestroyComponentNow(c);
    for (ObjectId id : objs)
      if (auto* g = static_cast<GameObject*>(registry_.Resolve(id))) DestroyNow(g);
  }
}

void Engine::DestroyComponentNow(Component* c) {
  SetLive(c, false);
  scheduler_.StopTasksOf(c);
  scheduler_.CancelInvokes(c, {}, true);
  // A component whose object was never active had no Awake, so it gets no OnDestroy either.
  if (c->awakened_) c->OnDestroy();
  auto& list = c->go_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) { list.erase(it); break; }
  }
}

void Engine::TearDown(GameObject* g) {
  // Set before any hook, so a nested DestroyNow on this object returns at once. Parents are torn
  // down before their children, and nothing is freed here: DestroyNow deletes the subtree
  // afterwards.
  g->destroyed_ = true;
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    SetLive(c, false);
    scheduler_.StopTasksOf(c);
    scheduler_.CancelInvokes(c, {}, true);
    if (c->awakened_) { c->awakened_ = false; c->OnDestroy(); }
  }
  for (size_t i = 0; i < g->transform_.children().size(); ++i) TearDown(g->transform_.children()[i].get());
}

void Engine::DestroyNow(GameObject* g) {
  if (g->destroyed_) return;
  // Putting the subtree to sleep first means OnDisable has run throughout it before the first
  // OnDestroy.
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
  // Ids for the whole tree are reserved before anything is copied, so a component copied early can
  // already refer to an object copied later. If a component on root R points to child C, the
  // copy's reference can map to C's copy.
  std::unordered_map<uint64_t, ObjectId> map;
  std::function<void(const GameObject*)> reserve = [&](const GameObject* g) {
    map[g->GetInstanceID().Key()] = registry_.Reserve();
    for (auto& c : g->components_) map[c->GetInstanceID().Key()] = registry_.Reserve();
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
      // Saved because a copy constructor may itself clone something; the outer clone then
      // continues with its own table.
      std::unordered_map<uint64_t, ObjectId>* previousMap = detail::g_cloneMap;
      bool done = false;
      ~Restore() {
        --e.building_;
        detail::g_cloneMap = previousMap;
        if (done) return;
        detail::g_reservedId = {};
        for (auto& [key, id] : map)
          if (e.registry_.ReservedOnly(id)) e.registry_.Unregister(id);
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
        // A component being destroyed, or of a type without a cloner, is left out of the copy and
        // its reserved id is given back.
        if (c->destroyPending_ || !c->type_->cloner) { registry_.Unregister(reserved); continue; }
        detail::g_reservedId = reserved;
        std::unique_ptr<Component> nc = c->type_->cloner(*c);
        if (!nc) {
          detail::g_reservedId = {};
          registry_.Unregister(reserved);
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
  // A copy without a parent goes to the active scene, even when the original lives in the
  // persistent one.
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
  // The copy starts with the original's local placement. With an original at x = 10 in the world
  // and a plain parent at x = 4, it would stand at 14; this step moves it back to 10, local 6.
  // Scale is not adjusted. It comes before the wake so Awake sees the final place.
  if (worldPositionStays && parent) {
    r->transform_.SetPosition(orig->transform_.position());
    r->transform_.SetRotation(orig->transform_.rotation());
  }
  bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
  // This clone's own count has already been dropped, so building_ is above zero only inside an
  // outer build, which wakes the copy later.
  if (r->activeSelf_ && parentActive && !building_) WakeSubtree(r);
  return r;
}

// ---------------------------------------------------------------- frame

void Engine::Step(double dt) {
  // Written as a negation so that NaN becomes 0 too, as negative values do.
  if (!(dt >= 0)) dt = 0;
  clock.realtimeSinceStartup += dt;
  // After a one-second stall the frame advances by a third of a second at the default cap, while
  // realtimeSinceStartup gets the full second.
  float udt = static_cast<float>(std::min<double>(dt, clock.maximumDeltaTime));
  clock.unscaledDeltaTime = udt;
  clock.unscaledTime += udt;
  clock.deltaTime = udt * clock.timeScale;
  clock.time += clock.deltaTime;
  // Each frame moves the average a fifth of the way: from 0.020, a 0.040 frame gives 0.024. The
  // first frame has no history and takes its own value.
  clock.smoothDeltaTime = clock.frameCount == 0 ? clock.deltaTime
                                                 : clock.smoothDeltaTime * 0.8f + clock.deltaTime * 0.2f;
  ++clock.frameCount;

  services_.Each([](EngineService& s) { s.BeginFrame(); });

  // A zero step length would never drain the accumulator, and a zero timeScale stops fixed steps
  // altogether.
  if (clock.timeScale > 0 && clock.fixedDeltaTime > 0) {
    fixedAccumulator_ += clock.deltaTime;
    // The remainder carries over: with steps of 0.02, a 0.05 frame runs two and keeps 0.01, and
    // the next 0.05 frame runs three. The small tolerance keeps rounding from delaying a step that
    // is due.
    while (fixedAccumulator_ + 1e-7 >= clock.fixedDeltaTime) {
      fixedAccumulator_ -= clock.fixedDeltaTime;
      clock.fixedTime += clock.fixedDeltaTime;
      // While this is set, Time::deltaTime and Time::time report the fixed clock, and destroys are
      // flagged for the flush after the step.
      clock.inFixedStep = true;
      RunPhase<2>(phases_[2]);
      services_.Each([](EngineService& s) { s.AfterFixedStep(); });
      clock.inFixedStep = false;
      // what the step removed goes now, so later steps never see it
      if (std::exchange(destroyInStep_, false)) FlushDestroys();
    }
  }

  scheduler_.RunTaskPhase();
  RunStarts();
  // Merging after RunStarts gives components enabled in a Start their first Update this frame. The
  // fixed list is merged here too, so a first FixedUpdate comes in a later frame, after Start.
  for (int i = 0; i < 3; ++i) MergePending(phases_[i], i);
  RunPhase<0>(phases_[0]);
  RunPhase<1>(phases_[1]);

  scheduler_.RunEndOfFrame();
  services_.Each([](EngineService& s) { s.EndFrame(); });

  FlushDestroys();
  // The load comes last, when no hook is on the stack and the destroy lists are empty.
  if (std::optional<std::string> name = scenes_.TakeRequest()) DoLoadScene(*name);
}

void Engine::BroadcastApp(const std::function<void(Component*)>& fn) {
  // Ids are collected before the first call, so a component destroyed by an earlier hook is
  // skipped.
  std::vector<ObjectId> ids;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeInHierarchy_) return;
    for (auto& c : g->components_)
      if (c->live_) ids.push_back(c->GetInstanceID());
    for (auto& ch : g->transform_.children()) walk(ch.get());
  };
  ForEachRoot([&](GameObject* g) { walk(g); return true; });
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(registry_.Resolve(id))) fn(c);
}

void Engine::SetFocus(bool focused) {
  services_.Each([&](EngineService& s) { s.OnFocus(focused); });
  BroadcastApp([&](Component* c) { c->OnApplicationFocus(focused); });
}

void Engine::SetPaused(bool paused) {
  services_.Each([&](EngineService& s) { s.OnPause(paused); });
  BroadcastApp([&](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::Quit() {
  // Components go first here, unlike for focus and pause, so their quit hooks run before any
  // service's OnQuit. This only sets a flag; the loop that calls Step has to read it.
  BroadcastApp([](Component* c) { c->OnApplicationQuit(); });
  services_.Each([](EngineService& s) { s.OnQuit(); });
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
// Negative values become 0, which freezes scaled time while the unscaled clocks run on.
void Time::SetTimeScale(float v) { E().clock.timeScale = std::max(0.f, v); }
float Time::maximumDeltaTime() { return E().clock.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float v) { if (v > 0) E().clock.maximumDeltaTime = v; }
bool Time::inFixedTimeStep() { return E().clock.inFixedStep; }

void SceneManager::LoadScene(std::string_view name) { E().LoadScene(name); }
void SceneManager::LoadScene(int index) { E().LoadScene(index); }
void SceneManager::ReloadScene() {
  // The nameless start-up scene was never registered, so there is nothing to reload.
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
  // The distribution needs its lower bound at or below its upper, so an empty range returns lo.
  // For example, (0, 3) draws 0, 1 or 2, and (5, 5) gives 5.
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
  // The divisor rounds to 2^32 as a float, and so do the largest draws, so the ratio can reach
  // exactly 1. With lo 2 and hi 6, a draw of 2^31 gives 4.
  return lo + (hi - lo) * (static_cast<float>(r) / 4294967295.f);
}
float Random::value() { return Range(0.f, 1.f); }

void Debug::Log(std::string_view line) {
  if (g_sink) g_sink(line);
  else {
    // Written by length because a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}
void Debug::SetSink(Sink sink) { g_sink = std::move(sink); }

namespace {
// "<file>:<line>" with the path from the source tree's top, as people name the file.
std::string SourcePlace(const char* file, int line) {
  std::string_view path(file);
  size_t top = std::string_view::npos;
  for (std::string_view room : {"/engine/", "/client/", "/platform/", "/app/", "/sandbox/", "/tests/", "/bench/"})
    top = std::min(top, path.find(room));
  if (top != std::string_view::npos) path.remove_prefix(top + 1);
  return std::string(path) + ":" + std::to_string(line);
}
}  // namespace

void detail::WiringMissing(bool& logged, const char* file, int line, std::string_view what) {
  // The flag is a static in each macro expansion, so each check site logs once per run, whatever
  // object was missing.
  if (std::exchange(logged, true)) return;
  Debug::Log("wiring: '" + std::string(what) + "' is missing (" + SourcePlace(file, line) + ")");
}

void detail::UnknownMethod(const char* file, int line, std::string_view object, std::string_view method) {
  static std::set<std::pair<std::string, int>> logged;  // a repeating call logs once
  // Keyed by place alone: a second object or method name failing at the same file and line is not
  // logged.
  if (!logged.emplace(file, line).second) return;
  Debug::Log("wiring: no method '" + std::string(method) + "' on " + std::string(object) + " (" +
             SourcePlace(file, line) + ")");
}

}  // namespace engine
