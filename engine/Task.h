#pragma once
// Tasks: C++20 coroutines owned by a component.
//
//   Task RequestLeaderboard() {
//     co_await WaitForSeconds(3);          // scaled time
//     auto answer = co_await Web().Post(url, form);
//   }
//   StartTask(RequestLeaderboard());
//
// A task runs synchronously until its first wait. Every wait is registered
// under the task's generational id, so a task that has been ended is never
// resumed: its coroutine frame is destroyed instead, which runs the destructors
// of its locals (releasing requests, resetting busy flags) on every path.
// Awaiting another Task runs it as part of the caller; ending the caller ends it.
//
// Ending a task:
// - Its owner hidden (the owner or a parent deactivated) or destroyed (the
//   request, not the end of the frame) ends it. A task that is running at that
//   moment, because its own code did the hiding or the destroying, goes on to
//   its next suspension point and ends there; it is never resumed.
// - Ending runs its clean-up: the coroutine frame is destroyed, so the
//   destructors of its locals and of every task it awaits run.
// - From the moment it is ended, whatever it would start does not start:
//   StartTask called from its code returns a null handle, and a Task it
//   awaits is never entered.
// - A task that throws ends: the exception is logged with the name of the
//   task's owner, and the tasks awaiting it (up to the one StartTask started)
//   end with it, their clean-up run and their code after the await skipped.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

struct TaskId {
  uint32_t slot = 0, serial = 0;
  explicit operator bool() const { return slot != 0; }
  bool operator==(const TaskId&) const = default;
};

namespace detail {
// Implemented by the engine's scheduler.
void ScheduleResumeAfter(TaskId id, std::coroutine_handle<> h, double seconds, bool realtime);
void ScheduleResumeNextFrame(TaskId id, std::coroutine_handle<> h);
void ScheduleResumeEndOfFrame(TaskId id, std::coroutine_handle<> h);
void ScheduleResumeWhen(TaskId id, std::coroutine_handle<> h, std::function<bool()> predicate);
void QueueResume(TaskId id, std::coroutine_handle<> h);  // resumed in this frame's task phase
void FailTask(TaskId id, const char* what);
bool TaskAlive(TaskId id);
}  // namespace detail

class Task {
 public:
  struct promise_type {
    TaskId root;
    std::coroutine_handle<> continuation;
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation && detail::TaskAlive(p.root)) return p.continuation;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Task() { Reset(); }

  // Awaiting a Task runs it inside the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().root = parent.promise().root;
    h_.promise().continuation = parent;
    // An ended caller enters nothing: it stays suspended and its frame goes.
    if (!detail::TaskAlive(parent.promise().root)) return std::noop_coroutine();
    return h_;
  }
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  void Reset() {
    if (h_) { h_.destroy(); h_ = {}; }
  }
  Handle h_;
};

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::ScheduleResumeAfter(h.promise().root, h, seconds, false);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::ScheduleResumeAfter(h.promise().root, h, seconds, true);
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::ScheduleResumeNextFrame(h.promise().root, h);
  }
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::ScheduleResumeEndOfFrame(h.promise().root, h);
  }
  void await_resume() const noexcept {}
};

// Tested once per frame in the task phase (and once at the await itself).
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::ScheduleResumeWhen(h.promise().root, h, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

// A value delivered later by a service (a web answer, an ad outcome).
// The producer keeps the Promise; the task awaits the Future. If the awaiting
// task is ended first, the producer's cancel action runs (abort the transfer)
// and the value is never delivered.
template <class T>
class Future;

template <class T>
class Promise {
  struct State {
    std::optional<T> value;
    TaskId waiter;
    std::coroutine_handle<> handle;
    std::function<void()> onCancel;
    bool cancelled = false;
  };

 public:
  Promise() : s_(std::make_shared<State>()) {}
  Future<T> GetFuture() const { return Future<T>(s_); }
  // Delivers the value; the waiting task resumes in the frame's task phase.
  void Resolve(T value) {
    if (s_->value || s_->cancelled) return;
    s_->value = std::move(value);
    if (s_->handle) detail::QueueResume(s_->waiter, std::exchange(s_->handle, {}));
  }
  void OnCancel(std::function<void()> fn) { s_->onCancel = std::move(fn); }
  bool cancelled() const { return s_->cancelled; }
  bool resolved() const { return s_->value.has_value(); }

 private:
  friend class Future<T>;
  std::shared_ptr<State> s_;
};

template <class T>
class Future {
 public:
  Future() = default;
  Future(Future&& o) noexcept : s_(std::move(o.s_)) {}
  Future& operator=(Future&& o) noexcept {
    Abandon();
    s_ = std::move(o.s_);
    return *this;
  }
  Future(const Future&) = delete;
  ~Future() { Abandon(); }

  bool await_ready() const noexcept { return !s_ || s_->value.has_value(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    s_->waiter = h.promise().root;
    s_->handle = h;
  }
  T await_resume() {
    T v = s_ && s_->value ? std::move(*s_->value) : T{};
    s_.reset();
    return v;
  }
  bool ready() const { return s_ && s_->value.has_value(); }

 private:
  friend class Promise<T>;
  explicit Future(std::shared_ptr<typename Promise<T>::State> s) : s_(std::move(s)) {}
  void Abandon() {
    if (s_ && !s_->value && !s_->cancelled) {
      s_->cancelled = true;
      s_->handle = {};
      if (auto fn = std::move(s_->onCancel)) fn();
    }
    s_.reset();
  }
  std::shared_ptr<typename Promise<T>::State> s_;
};

}  // namespace engine
