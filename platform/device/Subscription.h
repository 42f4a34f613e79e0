#pragma once
// A listener registration that ends when the handle goes. A component keeps
// one as a member (or resets it when hidden), so a callback can never reach a
// component that is gone, and showing a screen twice never listens twice.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) { Reset(); cancel_ = std::exchange(o.cancel_, {}); }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  ~Subscription() { Reset(); }
  void Reset() {
    if (auto fn = std::exchange(cancel_, {})) fn();
  }
  bool active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

// The listeners of one event. Handlers added or removed while the event is
// being raised take effect from the next raise; a removed one is not called.
template <class... Args>
class Listeners {
 public:
  using Handler = std::function<void(Args...)>;
  Listeners() : state_(std::make_shared<State>()) {}

  Subscription Add(Handler h) {
    uint64_t id = ++state_->next;
    state_->items.push_back({id, std::move(h)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock())
        for (auto& it : s->items)
          if (it.id == id) it.fn = nullptr;
    });
  }
  void Raise(Args... args) {
    auto s = state_;  // a handler may drop the owner of this list
    std::vector<uint64_t> ids;
    for (auto& it : s->items)
      if (it.fn) ids.push_back(it.id);
    for (uint64_t id : ids) {
      for (auto& it : s->items)
        if (it.id == id && it.fn) {
          auto fn = it.fn;  // the handler may unsubscribe itself
          fn(args...);
          break;
        }
    }
    std::erase_if(s->items, [](const Item& it) { return !it.fn; });
  }
  size_t count() const {
    size_t n = 0;
    for (auto& it : state_->items) n += it.fn ? 1 : 0;
    return n;
  }

 private:
  struct Item {
    uint64_t id;
    Handler fn;
  };
  struct State {
    uint64_t next = 0;
    std::vector<Item> items;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform
