/*
 * Turns the engine's contact callbacks into lines of text that a test can count. Record attaches a
 * recorder to an object and points it at the fixture's log; Steps then drives the engine, the
 * recorder's handlers append to that one shared vector, and Count reads it back. Lines from all
 * recorders of a fixture land in the same log in the order the events arrive, so a test can check
 * order across objects as well as totals.
 */
#pragma once
// What the 2D and 3D physics tests share: recorders of contact events and a
// fixture with a fresh engine stepped at the fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics3D.h"

namespace physics_test {

// Logs "Receiver.Event:Other" for every event and keeps each Enter's collision.
// Self is the concrete recorder, which implements the world's handler interfaces.
template <class Self, class CollisionT>
struct RecorderBase : engine::Component {
  // Not owned, and Note writes through it unchecked, so it has to be set before the first event;
  // Record does so right after adding the component.
  std::vector<std::string>* log = nullptr;
  std::vector<CollisionT> enters;
  std::function<void(Self&, const CollisionT&)> onEnter;

  void Note(const char* what, const std::string& other) { log->push_back(name() + "." + what + ":" + other); }
  void Entered(const CollisionT& c) {
    Note("Enter", c.name());
    // Stored before the hook runs, so a hook that looks at enters finds the current collision as
    // its last element.
    enters.push_back(c);
    if (onEnter) onEnter(static_cast<Self&>(*this), c);
  }
};

struct Recorder2D : RecorderBase<Recorder2D, engine::Collision2D>, engine::ICollisionHandler2D, engine::ITriggerHandler2D {
  void OnCollisionEnter2D(const engine::Collision2D& c) override { Entered(c); }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Note("Stay", c.name()); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("Exit", c.name()); }
  void OnTriggerEnter2D(engine::Collider2D* o) override { Note("TriggerEnter", o->name()); }
  void OnTriggerStay2D(engine::Collider2D* o) override { Note("TriggerStay", o->name()); }
  void OnTriggerExit2D(engine::Collider2D* o) override { Note("TriggerExit", o->name()); }
};

struct Recorder3D : RecorderBase<Recorder3D, engine::Collision>, engine::ICollisionHandler, engine::ITriggerHandler {
  void OnCollisionEnter(const engine::Collision& c) override { Entered(c); }
  void OnCollisionStay(const engine::Collision& c) override { Note("Stay", c.name()); }
  void OnCollisionExit(const engine::Collision& c) override { Note("Exit", c.name()); }
  void OnTriggerEnter(engine::Collider* o) override { Note("TriggerEnter", o->name()); }
  void OnTriggerStay(engine::Collider* o) override { Note("TriggerStay", o->name()); }
  void OnTriggerExit(engine::Collider* o) override { Note("TriggerExit", o->name()); }
};

template <class Recorder>
struct PhysicsFixture : ::testing::Test {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  std::vector<std::string> log;

  void Reset() {
    // Dropping the old engine first keeps two from existing at once, because make_unique would
    // otherwise build the new one before the assignment destroyed the old. The log is cleared
    // last, which also discards anything written during teardown.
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
  // Matches whole entries only: "A.Enter:B" does not count "B.Enter:A" or "A.TriggerEnter:B".
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

}  // namespace physics_test
