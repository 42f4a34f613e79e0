#pragma once
// The scheduler: timers (delayed calls, Invoke by name, task waits in scaled
// or real time) and tasks (the coroutines components own, and where each
// waits). The frame loop calls RunTaskPhase and RunEndOfFrame at their places
// in the frame (see Engine.h); the rules of ending a task are in Task.h.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Object.h"
#include "engine/Task.h"

namespace engine {

class ObjectRegistry;

struct TimerHandle {
  uint32_t slot = 0, serial = 0;
  explicit operator bool() const { return slot != 0; }
};

class Scheduler {
 public:
  Scheduler(const Clock& clock, const ObjectRegistry& registry);
  Scheduler(const Scheduler&) = delete;

  // --- timers
  TimerHandle Schedule(double delay, std::function<void()> fn, bool realtime = false);
  void Cancel(TimerHandle h);
  // Where an Invoke was written (the caller's file and line), for the log
  // line of a name nothing answers.
  struct CallSite {
    const char* file = "";
    int line = 0;
  };
  TimerHandle ScheduleInvoke(Component* c, std::string_view method, double delay, double rate, CallSite at);
  void CancelInvokes(Component* c, std::string_view method, bool all);
  bool IsInvoking(const Component* c, std::string_view method, bool any) const;
  size_t pendingTimerCount() const { return liveTimers_; }

  // --- tasks
  Component::TaskHandle StartTask(Component* owner, Task task);
  void StopTask(Component::TaskHandle h);
  bool TaskRunning(Component::TaskHandle h) const { return TaskAlive({h.slot, h.serial}); }
  void StopTasksOf(Component* c);
  void StopTasksInSubtree(GameObject* root);
  void EndAllTasks();  // the engine's end: every frame destroyed
  size_t liveTaskCount() const { return liveTasks_; }

  // --- waits, from the awaitables
  void ResumeAfter(TaskId id, std::coroutine_handle<> h, double seconds, bool realtime);
  void ResumeNextFrame(TaskId id, std::coroutine_handle<> h);
  void ResumeEndOfFrame(TaskId id, std::coroutine_handle<> h);
  void ResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> pred);
  void QueueResume(TaskId id, std::coroutine_handle<> h);
  bool TaskAlive(TaskId id) const;
  void FailTask(TaskId id, std::string_view what);  // logs with the task's owner

  // --- the frame loop's two places
  // Answers that arrived, due timers in due order (scaled, then realtime),
  // tasks waiting for the next frame, WaitUntil predicates.
  void RunTaskPhase();
  void RunEndOfFrame();  // tasks waiting for the end of the frame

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
    CallSite at;  // where the Invoke was written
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

  TimerHandle AddTimer(TimerSlot slot, double delay);
  void PushTimerEntry(uint32_t slot, double due);
  void RunTimers(std::vector<TimerEntry>& heap, double now, uint64_t phaseSeq);
  void FreeTimer(uint32_t slot);
  void Resume(TaskId id, std::coroutine_handle<> h);
  void KillTask(uint32_t slot);
  void DestroyTaskFrame(uint32_t slot);

  const Clock& clock_;
  const ObjectRegistry& registry_;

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
};

}  // namespace engine
