#pragma once
// The engine instance. One Engine is live at a time; the static facades
// (Time, SceneManager, Random, services) forward to it. Tests create a fresh
// one per case, so nothing leaks between them. Its parts, each with one job:
//   ObjectRegistry (Registry.h)  generational slots behind every ObjectId
//   Scheduler (Scheduler.h)      timers, delayed calls and tasks
//   ServiceHost (ServiceHost.h)  the services and their hooks
//   SceneCatalog (SceneCatalog.h) the registered scenes and the requested load
//   Engine itself                scenes, the lifecycle of objects and
//                                components, cloning, and the frame loop that
//                                calls the parts in the order below.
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

#include "engine/Clock.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/SceneCatalog.h"
#include "engine/Scheduler.h"
#include "engine/ServiceHost.h"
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

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  static Engine* Current() { return current_; }

  // --- scenes
  using SceneBuilder = SceneCatalog::Builder;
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
  int sceneCount() const { return scenes_.count(); }
  const std::string& SceneNameAt(int index) const { return scenes_.NameAt(index); }
  void MoveToPersistent(GameObject* root);

  // --- frame loop
  void Step(double dt);
  void SetFocus(bool focused);
  void SetPaused(bool paused);
  void Quit();  // OnApplicationQuit, services' OnQuit; sets quitRequested
  bool quitRequested() const { return quitRequested_; }

  // --- clock (read through Time)
  using Clock = engine::Clock;
  Clock clock;
  int targetFrameRate = -1;
  int vSyncCount = 1;
  bool runInBackground = false;

  // --- services
  template <class T>
  T* AddService(std::unique_ptr<T> service) { return services_.Add<T>(std::move(service)); }
  // Registers a service under an interface type as well.
  template <class I, class T>
  T* AddServiceAs(std::unique_ptr<T> service) { return services_.AddAs<I, T>(std::move(service)); }
  template <class T>
  T* GetService() const { return services_.Get<T>(); }

  // --- timers not tied to a component (services, stand-ins)
  TimerHandle Schedule(double delay, std::function<void()> fn, bool realtime = false) {
    return scheduler_.Schedule(delay, std::move(fn), realtime);
  }
  void Cancel(TimerHandle h) { scheduler_.Cancel(h); }
  size_t pendingTimerCount() const { return scheduler_.pendingTimerCount(); }
  size_t liveTaskCount() const { return scheduler_.liveTaskCount(); }

  // --- execution order per component type (lower first; default 0)
  template <class T>
  void SetExecutionOrder(int order) { execOrder_[typeid(T)] = order; }
  int ExecutionOrderOf(std::type_index t) const;

  std::mt19937& rng() { return rng_; }

  Object* Resolve(ObjectId id) const { return registry_.Resolve(id); }
  bool building() const { return building_ > 0; }  // a scene build or a clone is under way
  void ForEachRoot(const std::function<bool(GameObject*)>& fn) const;  // fn returns false to stop

 private:
  // The objects' and components' own entry points, and the awaitables'.
  friend class Object;
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend GameObject* Instantiate(const GameObject*, Transform*, bool);
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*, float);
  friend void detail::ScheduleResumeAfter(TaskId, std::coroutine_handle<>, double, bool);
  friend void detail::ScheduleResumeNextFrame(TaskId, std::coroutine_handle<>);
  friend void detail::ScheduleResumeEndOfFrame(TaskId, std::coroutine_handle<>);
  friend void detail::ScheduleResumeWhen(TaskId, std::coroutine_handle<>, std::function<bool()>);
  friend void detail::QueueResume(TaskId, std::coroutine_handle<>);
  friend void detail::FailTask(TaskId, const char*);
  friend bool detail::TaskAlive(TaskId);

  void Destroy(GameObject* g, float delay);
  void Destroy(Component* c, float delay);
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* g, bool nowActive);
  void OnEnabledChanged(Component* c);
  GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);

  struct PhaseList {
    std::vector<Component*> items;
    std::vector<Component*> pending;
    bool dirty = false;
  };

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
  static void MarkAwake(GameObject* g, std::vector<Component*>& comps);
  static void MarkAsleep(GameObject* g, std::vector<ObjectId>& ids);

  // Lists kept between uses, one per nesting level: a hook run while one is
  // in use may need another.
  template <class T>
  struct ScratchPool {
    std::vector<std::unique_ptr<std::vector<T>>> lists;
    size_t depth = 0;
  };
  template <class T>
  struct Scratch {
    explicit Scratch(ScratchPool<T>& p) : pool(p), list(Take(p)) {}
    ~Scratch() { --pool.depth; }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ScratchPool<T>& pool;
    std::vector<T>& list;

   private:
    static std::vector<T>& Take(ScratchPool<T>& p) {
      if (p.depth == p.lists.size()) p.lists.push_back(std::make_unique<std::vector<T>>());
      std::vector<T>& l = *p.lists[p.depth++];
      l.clear();
      return l;
    }
  };
  ScratchPool<Component*> compScratch_;
  ScratchPool<ObjectId> idScratch_;
  void FlushDestroys();
  void DestroyNow(GameObject* g);
  void DestroyComponentNow(Component* c);
  void TearDown(GameObject* g);
  void DoLoadScene(const std::string& name);
  void UnloadScene(std::unique_ptr<Scene>& scene);
  void BroadcastApp(const std::function<void(Component*)>& fn);

  static Engine* current_;

  // Declared first, so they outlive the scenes torn down in ~Engine.
  ObjectRegistry registry_;
  Scheduler scheduler_{clock, registry_};
  ServiceHost services_;

  SceneCatalog scenes_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int building_ = 0;
  std::vector<GameObject*> toWake_;

  std::unordered_map<std::type_index, int> execOrder_;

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
