#pragma once
// The engine instance: object registry, scenes, frame loop, clock, timers and
// task scheduler. One Engine is live at a time; the static facades (Time,
// SceneManager, Random, services) forward to it. Tests create a fresh one per
// case, so nothing leaks between them.
//
// Frame order of Engine::Step(dt), one thread:
//   1. clock: unscaled dt capped at maximumDeltaTime; scaled dt = capped * timeScale
//   2. BeginFrame of the services (input first, then web transfers polled)
//   3. fixed steps while the accumulator allows: FixedUpdate, the services'
//      AfterFixedStep (physics and its contact events), then pending destroys
//   4. task phase: tasks whose answer arrived (queued), due timers in due order
//      (scaled, then realtime; delayed calls and task waits), tasks waiting for
//      the next frame, WaitUntil predicates
//   5. Start of components enabled since the last frame, then Update
//   6. LateUpdate
//   7. tasks waiting for the end of the frame, EndFrame of the services
//   8. pending destroys, then a requested scene load
// Components enabled during Update or later first start and update next frame;
// removed or disabled ones are skipped at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_.items(); }
  std::vector<GameObject*> GetRootGameObjects() const;
  bool isPersistent() const { return persistent_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  int buildIndex_ = -1;
  bool persistent_ = false;
  ChildList roots_;
};

// A service the engine drives (input, web transport, preferences, physics,
// vendors). Hooks run in ascending order().
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual int order() const { return 0; }
  virtual void BeginFrame() {}
  virtual void AfterFixedStep() {}
  virtual void EndFrame() {}
  virtual void OnSceneLoaded(const Scene&) {}
  virtual void OnSceneUnloading(const Scene&) {}
  virtual void OnFocus(bool) {}
  virtual void OnPause(bool) {}
  virtual void OnQuit() {}
};

struct TimerHandle {
  uint32_t slot = 0, serial = 0;
  explicit operator bool() const { return slot != 0; }
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  static Engine* Current() { return current_; }

  // --- scenes
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Takes effect at the end of the frame; the last request of a frame wins.
  // An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  void LoadScene(int buildIndex);
  // Builds and wakes a scene at once; for start-up and tests, outside a frame.
  void LoadSceneNow(std::string_view name);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  int sceneCount() const { return static_cast<int>(builders_.size()); }
  const std::string& SceneNameAt(int index) const { return builders_[index].first; }
  void MoveToPersistent(GameObject* root);

  // --- frame loop
  void Step(double dt);
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void Quit();  // OnApplicationQuit, services' OnQuit; sets quitRequested
  bool quitRequested() const { return quitRequested_; }

  // --- clock (read through Time)
  struct Clock {
    double time = 0, unscaledTime = 0, realtimeSinceStartup = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
    float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.f / 3.f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  } clock;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool runInBackground = false;

  // --- services
  template <class T>
  T* AddService(std::unique_ptr<T> service) {
    T* raw = service.get();
    byType_[typeid(T)] = raw;
    InsertService(std::move(service));
    return raw;
  }
  // Registers a service under an interface type as well.
  template <class I, class T>
  T* AddServiceAs(std::unique_ptr<T> service) {
    T* raw = AddService<T>(std::move(service));
    byType_[typeid(I)] = raw;
    return raw;
  }
  template <class T>
  T* GetService() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // --- timers not tied to a component (services, stand-ins)
  TimerHandle Schedule(double delay, std::function<void()> fn, bool realtime = false);
  void Cancel(TimerHandle h);

  // --- execution order per component type (lower first; default 0)
  template <class T>
  void SetExecutionOrder(int order) { execOrder_[typeid(T)] = order; }
  int ExecutionOrderOf(std::type_index t) const;

  std::mt19937& rng() { return rng_; }

  // --- registry
  ObjectId Register(Object* o);
  ObjectId Reserve() { return Register(nullptr); }
  void Bind(ObjectId id, Object* o) { slots_[id.slot].ptr = o; }
  void Unregister(ObjectId id);
  Object* Resolve(ObjectId id) const;

  // --- used by GameObject / Component
  void Destroy(GameObject* g, float delay);
  void Destroy(Component* c, float delay);
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* g, bool nowActive);
  void OnEnabledChanged(Component* c);
  Component::TaskHandle StartTask(Component* owner, Task task);
  void StopTask(Component::TaskHandle h);
  bool TaskRunning(Component::TaskHandle h) const;
  void StopTasksOf(Component* c);
  void StopTasksInSubtree(GameObject* g);
  TimerHandle ScheduleInvoke(Component* c, std::string_view method, double delay, double rate);
  void CancelInvokes(Component* c, std::string_view method, bool all);
  bool IsInvoking(const Component* c, std::string_view method, bool any) const;
  bool building() const { return building_ > 0; }
  GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);
  void ForEachRoot(const std::function<bool(GameObject*)>& fn) const;  // fn returns false to stop

  // --- scheduler hooks for awaitables
  void ResumeAfter(TaskId id, std::coroutine_handle<> h, double seconds, bool realtime);
  void ResumeNextFrame(TaskId id, std::coroutine_handle<> h);
  void ResumeEndOfFrame(TaskId id, std::coroutine_handle<> h);
  void ResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> pred);
  void QueueResume(TaskId id, std::coroutine_handle<> h);
  bool TaskAlive(TaskId id) const;
  void FailTask(TaskId id, std::string_view what);  // logs with the task's owner
  size_t pendingTimerCount() const { return liveTimers_; }
  size_t liveTaskCount() const { return liveTasks_; }

 private:
  struct TimerSlot {
    uint32_t serial = 0;
    bool alive = false;
    bool realtime = false;
    double rate = -1;  // repeat interval for InvokeRepeating
    std::function<void()> fn;
    TaskId task;
    std::coroutine_handle<> handle;
    ObjectId owner;  // Invoke owner
    std::string method;
  };
  struct TimerEntry {
    double due;
    uint64_t seq;
    uint32_t slot, serial;
  };
  struct TaskSlot {
    uint32_t serial = 0;
    bool alive = false;
    bool failed = false;
    int running = 0;
    bool killRequested = false;
    Task::Handle root;
    ObjectId owner;
  };
  struct Wake {
    TaskId id;
    std::coroutine_handle<> h;
  };
  struct CondWake {
    TaskId id;
    std::coroutine_handle<> h;
    std::function<bool()> pred;
  };
  struct PhaseList {
    std::vector<Component*> items;
    std::vector<Component*> pending;
    bool dirty = false;
  };

  void InsertService(std::unique_ptr<EngineService> s);
  TimerHandle AddTimer(TimerSlot slot, double delay);
  void PushTimerEntry(uint32_t slot, double due);
  void RunTimers(std::vector<TimerEntry>& heap, double now, uint64_t phaseSeq);
  void FireTimer(uint32_t slot);
  void FreeTimer(uint32_t slot);
  void Resume(TaskId id, std::coroutine_handle<> h);
  void KillTask(uint32_t slot);
  void DestroyTaskFrame(uint32_t slot);
  void RunTaskPhase();
  void RunStarts();
  void MergePending(PhaseList& list, int which);
  template <int Which>
  void RunPhase(PhaseList& list);
  void AddToPhases(Component* c);
  void RemoveFromPhases(Component* c);
  void SetLive(Component* c, bool live);
  void WakeSubtree(GameObject* root);
  void WakeComponents(std::vector<Component*>& comps);
  void SleepSubtree(GameObject* root);
  void FlushDestroys();
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void TearDown(GameObject* g);
  void DoLoadScene(const std::string& name);
  void UnloadScene(std::unique_ptr<Scene>& scene);
  void BroadcastApp(const std::function<void(Component*)>& fn);

  static Engine* current_;

  struct Slot {
    Object* ptr = nullptr;
    uint32_t serial = 0;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;

  std::vector<std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::string pendingLoad_;
  bool hasPendingLoad_ = false;
  int building_ = 0;
  std::vector<GameObject*> toWake_;

  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, EngineService*> byType_;
  std::unordered_map<std::type_index, int> execOrder_;

  std::vector<TimerSlot> timerSlots_;
  std::vector<uint32_t> freeTimers_;
  std::vector<TimerEntry> scaledHeap_, realHeap_;
  uint64_t timerSeq_ = 0;
  size_t liveTimers_ = 0;

  std::vector<TaskSlot> taskSlots_;
  std::vector<uint32_t> freeTasks_;
  size_t liveTasks_ = 0;
  std::vector<Wake> queued_, nextFrame_, nextFrameSwap_, endOfFrame_, endSwap_;
  std::vector<CondWake> conditions_;
  TaskId runningTask_;  // the task whose code runs now, if any

  PhaseList phases_[3];
  std::vector<ObjectId> pendingStart_;
  std::vector<ObjectId> startSwap_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  std::mt19937 rng_{12345};
  double fixedAccumulator_ = 0;
  bool quitRequested_ = false;
  bool destroyInStep_ = false;
};

// Static facades.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float v);
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float v);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float v);
  static bool inFixedTimeStep();
};

struct SceneManager {
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static void ReloadScene();
  static std::string ActiveSceneName();
  static int ActiveSceneBuildIndex();
};

struct Application {
  static void SetTargetFrameRate(int fps);  // last request wins
  static int targetFrameRate();
  static void SetVSyncCount(int n);
  static int vSyncCount();
  static void SetRunInBackground(bool v);
  static bool runInBackground();
  static void Quit();
};

// Seedable; the names say which integer convention a range uses.
struct Random {
  static void InitState(uint32_t seed);
  static int RangeMaxExclusive(int minInclusive, int maxExclusive);  // max > min, else min
  static int RangeInclusive(int minInclusive, int maxInclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // [0, 1]
};

// The app's one debug log: plain lines, no levels.
struct Debug {
  static void Log(std::string_view line);
  static void LogError(std::string_view line) { Log(line); }
  static void LogWarning(std::string_view line) { Log(line); }
  using Sink = std::function<void(std::string_view)>;
  static void SetSink(Sink sink);  // null restores stderr
};

}  // namespace engine
