#pragma once
// What the 2D and 3D physics tests share: a recorder of contact events and a
// fixture with a fresh engine stepped at the fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace physics_test {

// Logs "Receiver.Event:Other" for every event and keeps each Enter's collision.
// Self is the concrete recorder, which implements the world's handler interfaces.
template <class Self, class CollisionT>
struct RecorderBase : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::vector<CollisionT> enters;
  std::function<void(Self&, const CollisionT&)> onEnter;

  void Note(const char* what, const std::string& other) { log->push_back(name() + "." + what + ":" + other); }
  void Entered(const CollisionT& c) {
    Note("Enter", c.name());
    enters.push_back(c);
    if (onEnter) onEnter(static_cast<Self&>(*this), c);
  }
};

template <class Recorder>
struct PhysicsFixture : ::testing::Test {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<std::string> log;

  void Reset() {
    engine = nullptr;
    engine = std::make_unique<engine::Engine>();
    log.clear();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.02);
  }
  Recorder* Record(engine::GameObject* g) {
    auto* r = g->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace physics_test
