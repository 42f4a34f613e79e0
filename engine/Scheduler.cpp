/*
 * Runs delayed calls and component-owned coroutines from two places in the frame. Timers and tasks
 * live in reusable slots stamped with a serial, and heap entries, wait lists and handles name a
 * slot with its serial. Ending either one therefore leaves its entries where they are, and they
 * are dropped when their turn comes. A waiting task is just an id and a coroutine handle in a heap
 * or list, and Resume checks the id before it touches the handle. Callbacks and task code may call
 * back into the scheduler and grow its vectors, so values are copied or slots looked up again
 * around such calls.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "engine/Check.h"
#include "engine/Engine.h"
#include "engine/Registry.h"

namespace engine {

namespace {
uint32_t g_taskSerial = 0;  // process-wide, so handles of an old engine never match a new one
uint32_t g_timerSerial = 0;
}  // namespace

Scheduler::Scheduler(const Clock& clock, const ObjectRegistry& registry) : clock_(clock), registry_(registry) {
  timerSlots_.push_back({});  // handles with slot 0 are null
  taskSlots_.push_back({});
}

// ---------------------------------------------------------------- timers

TimerHandle Scheduler::AddTimer(TimerSlot s, double delay) {
  uint32_t slot;
  if (!freeTimers_.empty()) {
    slot = freeTimers_.back();
    freeTimers_.pop_back();
  } else {
    slot = static_cast<uint32_t>(timerSlots_.size());
    timerSlots_.emplace_back();
  }
  // FreeTimer leaves the old heap entry behind; the new serial keeps that entry and old handles
  // from matching the slot's next use.
  s.serial = ++g_timerSerial;
  s.alive = true;
  bool realtime = s.realtime;
  timerSlots_[slot] = std::move(s);
  ++liveTimers_;
  double now = realtime ? clock_.realtimeSinceStartup : clock_.time;
  // A negative delay counts as 0, due at the current clock time.
  PushTimerEntry(slot, now + std::max(0.0, delay));
  return {slot, timerSlots_[slot].serial};
}

namespace {
// The standard heap functions keep the largest element in front, so this reversed order puts the
// earliest due there. Equal times run in the order they were pushed: due 1.0 with seq 4 goes
// before due 1.0 with seq 7.
bool Later(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::PushTimerEntry(uint32_t slot, double due) {
  auto& heap = timerSlots_[slot].realtime ? realHeap_ : scaledHeap_;
  heap.push_back({due, timerSeq_++, slot, timerSlots_[slot].serial});
  std::push_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return Later(a, b); });
}

void Scheduler::FreeTimer(uint32_t slot) {
  TimerSlot& s = timerSlots_[slot];
  // The serial stays in a freed slot, so a second Cancel with the same handle gets this far and
  // must not put the slot on the free list twice.
  if (!s.alive) return;
  s.alive = false;
  s.fn = nullptr;
  s.handle = {};
  if (s.owner) {
    if (auto* c = static_cast<Component*>(registry_.Resolve(s.owner)); c && c->extras_) {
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

// No component owns this timer, so whatever fn captures must stay valid until it has run or been
// cancelled.
TimerHandle Scheduler::Schedule(double delay, std::function<void()> fn, bool realtime) {
  TimerSlot s;
  s.fn = std::move(fn);
  s.realtime = realtime;
  return AddTimer(std::move(s), delay);
}

void Scheduler::Cancel(TimerHandle h) {
  if (h.slot && h.slot < timerSlots_.size() && timerSlots_[h.slot].serial == h.serial) FreeTimer(h.slot);
}

void Scheduler::RunTimers(std::vector<TimerEntry>& heap, double now, uint64_t phaseSeq) {
  auto cmp = [](auto& a, auto& b) { return Later(a, b); };
  // Frame times are sums of steps: a wait of 15 steps of 1/60 s can come out
  // a rounding error short of 0.25 s and must still end in its 15th frame.
  constexpr double kRounding = 1e-9;
  while (!heap.empty()) {
    TimerEntry top = heap.front();
    // Entries pushed since the phase began have seq at or above phaseSeq and wait for a later
    // phase, so a callback that schedules itself with delay 0 cannot loop here forever.
    if (top.due > now + kRounding || top.seq >= phaseSeq) break;
    std::pop_heap(heap.begin(), heap.end(), cmp);
    heap.pop_back();
    TimerSlot& s = timerSlots_[top.slot];
    if (!s.alive || s.serial != top.serial) continue;
    if (s.handle) {
      TaskId id = s.task;
      auto h = s.handle;
      // Freed before resuming: the task may add a timer that reuses this slot or moves the vector,
      // so id and h are copies.
      FreeTimer(top.slot);
      Resume(id, h);
    } else if (s.owner) {
      // The call may cancel, reuse or move the slot: take what it needs first.
      // A registered method is held by a shared copy; only a name answered by
      // HandleMessage is copied out.
      auto* c = static_cast<Component*>(registry_.Resolve(s.owner));
      auto fn = c ? c->FindMethod(s.method) : nullptr;
      std::string method;
      const CallSite at = s.at;
      // A negative rate, the default, marks a single call; 0 and above repeats.
      const bool repeat = s.rate >= 0;
      if (c && !fn) method = repeat ? s.method : std::move(s.method);
      if (repeat) {
        // Counted from the old due time, not from now, so late frames add no drift: due 2.0 at
        // rate 0.5 gives 2.5 even when run at 2.03. The minimum step keeps due moving forward at
        // rate 0. Queued before the call with the same serial, so the method can cancel its own
        // repeat.
        heap.push_back({top.due + std::max(s.rate, 1e-4), timerSeq_++, top.slot, top.serial});
        std::push_heap(heap.begin(), heap.end(), cmp);
      } else {
        FreeTimer(top.slot);
      }
      if (fn) {
        (*fn)(std::any{});
      } else if (c && !c->HandleMessage(method, std::any{})) {
        detail::UnknownMethod(at.file, at.line, c->name(), method);
      }
    } else {
      // Moved out first, because FreeTimer clears the slot's function.
      auto fn = std::move(s.fn);
      FreeTimer(top.slot);
      if (fn) fn();
    }
  }
}

TimerHandle Scheduler::ScheduleInvoke(Component* c, std::string_view method, double delay, double rate,
                                      CallSite at) {
  // A component waiting to be destroyed gets a null handle and no timer.
  if (c->destroyPending_) return {};
  TimerSlot s;
  s.owner = c->GetInstanceID();
  s.method = std::string(method);
  s.at = at;
  s.rate = rate;
  TimerHandle h = AddTimer(std::move(s), delay);
  // The component's own list lets CancelInvokes and IsInvoking avoid a search of every slot;
  // FreeTimer takes the entry out again.
  c->extras().timers.push_back({h.slot, h.serial});
  return h;
}

void Scheduler::CancelInvokes(Component* c, std::string_view method, bool all) {
  if (!c->extras_) return;
  // Backwards: FreeTimer erases the entry being looked at and nothing else.
  auto& list = c->extras_->timers;
  for (size_t i = list.size(); i-- > 0;) {
    auto [slot, serial] = list[i];
    TimerSlot& s = timerSlots_[slot];
    if (s.alive && s.serial == serial && (all || s.method == method)) FreeTimer(slot);
  }
}

bool Scheduler::IsInvoking(const Component* c, std::string_view method, bool any) const {
  if (!c->extras_) return false;
  for (auto [slot, serial] : c->extras_->timers) {
    const TimerSlot& s = timerSlots_[slot];
    if (s.alive && s.serial == serial && (any || s.method == method)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- tasks

Component::TaskHandle Scheduler::StartTask(Component* owner, Task task) {
  // The frame now belongs to this function, so each refusal below has to destroy it.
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
  // The awaitables read the id from the promise when they register a wait, so it must be set
  // before the first resume.
  h.promise().root = id;
  // Listed before the body runs, so that code in the body which stops its owner's tasks finds this
  // one too.
  owner->extras().tasks.push_back({slot, t.serial});
  Resume(id, h);
  // Built from the local id, as the body may have grown taskSlots_ and left t dangling. A task
  // that finished without waiting still gives a non-null handle, for which TaskRunning is false.
  return {slot, id.serial};
}

bool Scheduler::TaskAlive(TaskId id) const {
  if (!id.slot || id.slot >= taskSlots_.size()) return false;
  const TaskSlot& t = taskSlots_[id.slot];
  // A task marked as failed or to be killed already counts as ended here, although its frame may
  // still exist until Resume cleans up.
  return t.alive && t.serial == id.serial && !t.failed && !t.killRequested;
}


// Only marks the task and logs; the frame is destroyed in Resume, after control has returned from
// the coroutine.
void Scheduler::FailTask(TaskId id, std::string_view what) {
  if (!id.slot || id.slot >= taskSlots_.size() || taskSlots_[id.slot].serial != id.serial) return;
  TaskSlot& t = taskSlots_[id.slot];
  t.failed = true;
  auto* owner = static_cast<Component*>(registry_.Resolve(t.owner));
  std::string line = "task of '" + (owner && owner->go_ ? owner->go_->name() : std::string("?")) +
                     "' ended by an exception";
  if (!what.empty()) line += ": " + std::string(what);
  Debug::Log(line);
}

void Scheduler::Resume(TaskId id, std::coroutine_handle<> h) {
  if (!TaskAlive(id)) return;
  taskSlots_[id.slot].running++;
  // StartTask called from a task's code nests one Resume in another, so the outer task is put back
  // afterwards.
  TaskId outer = std::exchange(runningTask_, id);
  h.resume();
  runningTask_ = outer;
  // Looked up only now, since the resumed code may have started tasks and moved the slots.
  TaskSlot& t = taskSlots_[id.slot];
  t.running--;
  // The handle resumed may be that of an awaited inner Task, so the end is judged by the root: an
  // inner one that finishes does not end the whole.
  if (t.running == 0 && t.alive && (t.root.done() || t.killRequested || t.failed)) DestroyTaskFrame(id.slot);
}

void Scheduler::KillTask(uint32_t slot) {
  TaskSlot& t = taskSlots_[slot];
  if (!t.alive) return;
  // A coroutine may be destroyed only while suspended, so a running one is just marked.
  if (t.running > 0) t.killRequested = true;  // destroyed once it suspends
  else DestroyTaskFrame(slot);
}

void Scheduler::DestroyTaskFrame(uint32_t slot) {
  TaskSlot& t = taskSlots_[slot];
  if (!t.alive) return;
  // Cleared first, so a nested call for this slot returns at once.
  t.alive = false;
  Task::Handle root = std::exchange(t.root, {});
  uint32_t serial = t.serial;
  if (auto* c = static_cast<Component*>(registry_.Resolve(t.owner)); c && c->extras_) {
    auto& list = c->extras_->tasks;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->slot == slot && it->serial == serial) { list.erase(it); break; }
  }
  --liveTasks_;
  freeTasks_.push_back(slot);
  // Comes last: the destructors may start a task that takes this very slot or moves the vector,
  // and t is not used again.
  if (root) root.destroy();  // runs the destructors of the task's locals
}

void Scheduler::StopTask(Component::TaskHandle h) {
  if (TaskAlive({h.slot, h.serial})) KillTask(h.slot);
}

void Scheduler::StopTasksOf(Component* c) {
  if (!c->extras_) return;
  // Backwards, re-reading the list: ending a task runs its destructors, which
  // may stop or start others. Entries only leave or join at the end, so no
  // task that was running when this began is passed over.
  auto& list = c->extras_->tasks;
  for (size_t i = list.size(); i-- > 0;) {
    // With five tasks, ending index 4 may also stop 3 and 2; i is then 3 with two entries left, so
    // it steps back to 1.
    if (i >= list.size()) {
      if (list.empty()) break;
      i = list.size() - 1;
    }
    Component::TaskHandle h = list[i];
    if (h.slot < taskSlots_.size() && taskSlots_[h.slot].alive && taskSlots_[h.slot].serial == h.serial)
      KillTask(h.slot);
  }
}

void Scheduler::StopTasksInSubtree(GameObject* root) {
  // Ids first: ending a task runs its clean-up, which may change the subtree.
  std::vector<ObjectId> ids;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    for (auto& c : g->components_)
      if (c->extras_ && !c->extras_->tasks.empty()) ids.push_back(c->GetInstanceID());
    for (auto& ch : g->transform_.children()) collect(ch.get());
  };
  collect(root);
  // An id whose component went away during an earlier clean-up resolves to null and is skipped.
  for (ObjectId id : ids)
    if (auto* c = static_cast<Component*>(registry_.Resolve(id))) StopTasksOf(c);
}

// The timer is not cancelled when the task ends; it stays in the pending count until due, and
// Resume then ignores it.
void Scheduler::ResumeAfter(TaskId id, std::coroutine_handle<> h, double seconds, bool realtime) {
  TimerSlot s;
  s.task = id;
  s.handle = h;
  s.realtime = realtime;
  AddTimer(std::move(s), seconds);
}

void Scheduler::ResumeNextFrame(TaskId id, std::coroutine_handle<> h) { nextFrame_.push_back({id, h}); }
void Scheduler::ResumeEndOfFrame(TaskId id, std::coroutine_handle<> h) { endOfFrame_.push_back({id, h}); }
void Scheduler::ResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> pred) {
  conditions_.push_back({id, h, std::move(pred)});
}
void Scheduler::QueueResume(TaskId id, std::coroutine_handle<> h) { queued_.push_back({id, h}); }

void Scheduler::RunTaskPhase() {
  // By index and with a copy, as a resumed task may append to queued_; what it appends is resumed
  // in this same pass.
  for (size_t i = 0; i < queued_.size(); ++i) {
    Wake w = queued_[i];
    Resume(w.id, w.h);
  }
  queued_.clear();
  // Taken once for both heaps, so a realtime wait begun by a scaled timer's callback also waits
  // for the next phase.
  uint64_t seq = timerSeq_;
  RunTimers(scaledHeap_, clock_.time, seq);
  RunTimers(realHeap_, clock_.realtimeSinceStartup, seq);
  // After the swap, a task that awaits NextFrame again lands in the other list and is not resumed
  // twice in one frame.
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
      // A predicate that throws counts as false and is tested again next frame.
      try { ok = c.pred(); } catch (...) { ok = false; }
      // Ready tasks are set aside and resumed after the list is compacted, because they may
      // register new conditions.
      if (ok) ready.push_back({c.id, c.h});
      else if (w != r) conditions_[w++] = std::move(c);
      else ++w;
    }
    // keep conditions registered while the predicates ran
    conditions_.erase(conditions_.begin() + static_cast<long>(w), conditions_.begin() + static_cast<long>(n));
    // Resume tests each id again, since one of these tasks may end another.
    for (auto& x : ready) Resume(x.id, x.h);
  }
}

void Scheduler::RunEndOfFrame() {
  endSwap_.swap(endOfFrame_);
  for (size_t i = 0; i < endSwap_.size(); ++i) Resume(endSwap_[i].id, endSwap_[i].h);
  endSwap_.clear();
}

void Scheduler::EndAllTasks() {
  for (uint32_t i = 1; i < taskSlots_.size(); ++i)
    if (taskSlots_[i].alive) {
      // Must be called with no task code on the stack: the count is reset and the frame destroyed
      // without waiting for a suspension.
      taskSlots_[i].running = 0;
      DestroyTaskFrame(i);
    }
}

}  // namespace engine
