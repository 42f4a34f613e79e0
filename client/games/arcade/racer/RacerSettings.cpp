/*
 * Provides the shared settings object and delivers the car's events to listening components. Each
 * callback type has its own static list, and entries are dropped once their owner is gone or calls
 * Forget.
 */
#include "client/games/arcade/racer/RacerSettings.h"

namespace arena {

using namespace engine;

// Built on first use and shared by reference, so a changed value is seen by every reader.
RacerSettings& RacerSettings::Instance() {
  static RacerSettings settings;
  return settings;
}

namespace {

template <class Fn>
struct Listener {
  Ref<Component> owner;
  Fn fn;
};

// The callback type alone picks the list, so two events with the same signature would share their
// listeners.
template <class Fn>
std::vector<Listener<Fn>>& List() {
  static std::vector<Listener<Fn>> list;
  return list;
}

template <class Fn>
void Prune() {
  auto& l = List<Fn>();
  std::erase_if(l, [](const Listener<Fn>& e) { return !e.owner; });
}

template <class Fn, class... Args>
void Raise(Args... args) {
  Prune<Fn>();
  // A copy: a listener may add or drop listeners while it runs.
  const auto now = List<Fn>();
  // The owner is tested again because an earlier listener may have destroyed it during this same
  // raise.
  for (const auto& e : now)
    if (e.owner) e.fn(args...);
}

}  // namespace

void RacerEvents::ListenNearMiss(Component* owner, NearMiss fn) {
  Prune<NearMiss>();
  List<NearMiss>().push_back({owner, std::move(fn)});
}

void RacerEvents::ListenPlayerDied(Component* owner, PlayerDied fn) {
  Prune<PlayerDied>();
  List<PlayerDied>().push_back({owner, std::move(fn)});
}

void RacerEvents::Forget(Component* owner) {
  std::erase_if(List<NearMiss>(), [owner](const auto& e) { return !e.owner || e.owner.get() == owner; });
  std::erase_if(List<PlayerDied>(), [owner](const auto& e) { return !e.owner || e.owner.get() == owner; });
}

void RacerEvents::RaiseNearMiss(GameObject* car, int points, NearMissSide side) {
  Raise<NearMiss>(car, points, side);
}

void RacerEvents::RaisePlayerDied(GameObject* car) { Raise<PlayerDied>(car); }

}  // namespace arena
