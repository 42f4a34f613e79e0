#pragma once
// An ordered list of actions, as a scene editor binds them to a widget event:
// each listener is a std::function (capture any argument: a text object, a
// literal), run in the order bound. Listeners added or removed while the list
// runs take effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class ActionList {
 public:
  using Fn = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Fn fn) {
    entries_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int listenerCount() const { return static_cast<int>(entries_.size()); }
  void Invoke(Args... args) const {
    auto copy = entries_;  // a listener may rebind the list
    for (auto& e : copy)
      if (e.fn) e.fn(args...);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  std::vector<Entry> entries_;
  int nextId_ = 0;
};

}  // namespace engine
