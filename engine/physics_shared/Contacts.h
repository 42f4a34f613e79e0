#pragma once
// Contact bookkeeping shared by the 2D and 3D worlds.
//
// After each step the world reports every touching pair of colliders it finds
// (Begin, Touch..., End). The tracker merges the pieces of one pair, compares
// the step with the one before, and Dispatch then raises the events once the
// step is over, so a callback may destroy or deactivate anything:
//   - first every Exit, then every Enter, then every Stay (Stay starts on the
//     step after Enter);
//   - within each group, pairs in the order their colliders were enabled
//     (older first: colliders get a rising uid on each enable);
//   - within a pair, the collider on the more mobile body receives first
//     (lower rank: dynamic, kinematic, static), the older collider on a tie;
//   - each receiver's enabled handler components are called in component
//     order, on the collider's object and then, when its body sits on another
//     object, on the body's object;
//   - a collider that went away (disabled, destroyed, deactivated, or enabled
//     again with a new uid) drops its contacts silently.
//
// `Types` describes one world:
//   Collider, Body, Point, Vec, Collision, CollisionHandler, TriggerHandler,
//   kMaxPoints (contact points kept per pair), and static functions
//   State(Collider*) (a ColliderState), State(Body*) (a BodyState),
//   Rank(const Collider*),
//   MakeCollision(ContactKind, const ContactPair<Types>&, Collider* self,
//                 Collider* other, float sign)  (sign -1 when self is b),
//   and the receivers' methods as kCollisionCalls and kTriggerCalls.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace engine::physics {

enum class ContactKind { Enter, Stay, Exit };

// A receiver interface's Enter, Stay and Exit methods.
template <class Handler, class Arg>
struct ContactCalls {
  void (Handler::*enter)(Arg);
  void (Handler::*stay)(Arg);
  void (Handler::*exit)(Arg);
  void operator()(Handler* h, ContactKind kind, Arg arg) const {
    switch (kind) {
      case ContactKind::Enter: (h->*enter)(arg); break;
      case ContactKind::Stay: (h->*stay)(arg); break;
      case ContactKind::Exit: (h->*exit)(arg); break;
    }
  }
};

// One touching pair as a step saw it; a is the older collider (uidA < uidB).
template <class Types>
struct ContactPair {
  using Collider = typename Types::Collider;
  using Point = typename Types::Point;
  using Vec = typename Types::Vec;
  static constexpr int kMaxPoints = Types::kMaxPoints;

  uint32_t uidA = 0, uidB = 0;
  bool trigger = false;
  bool dead = false;  // a side went away since the pair was seen
  ObjectId idA, idB;
  Collider* a = nullptr;
  Collider* b = nullptr;
  int count = 0;
  Point points[kMaxPoints];  // normals from b towards a
  Vec relVel{};              // b's velocity minus a's, at the contact
  Vec impulse{};             // on a, where the world reports one

  // A solid and a trigger contact of the same two colliders are two pairs.
  bool KeyLess(const ContactPair& o) const {
    if (uidA != o.uidA) return uidA < o.uidA;
    if (uidB != o.uidB) return uidB < o.uidB;
    return trigger < o.trigger;
  }
  bool SameKey(const ContactPair& o) const { return uidA == o.uidA && uidB == o.uidB && trigger == o.trigger; }
};

template <class Types>
class ContactTracker {
 public:
  using Pair = ContactPair<Types>;
  using Collider = typename Types::Collider;
  using Body = typename Types::Body;

  void Begin() { cur_.clear(); }

  // A touching pair found in this step, in either order; the caller fills in
  // the points and velocities (`a` tells which side is which).
  Pair& Touch(Collider* x, Collider* y, bool trigger) {
    if (Types::State(x).uid > Types::State(y).uid) std::swap(x, y);
    Pair& p = cur_.emplace_back();
    p.a = x;
    p.b = y;
    p.uidA = Types::State(x).uid;
    p.uidB = Types::State(y).uid;
    p.idA = x->GetInstanceID();
    p.idB = y->GetInstanceID();
    p.trigger = trigger;
    return p;
  }

  // Colliders made of several shapes touch through several contacts: one pair
  // each, keeping the first points. Then the step is compared with the last.
  void End() {
    std::sort(cur_.begin(), cur_.end(), [](const Pair& x, const Pair& y) { return x.KeyLess(y); });
    size_t w = 0;
    for (size_t i = 0; i < cur_.size(); ++i) {
      if (w > 0 && cur_[w - 1].SameKey(cur_[i])) {
        Pair& keep = cur_[w - 1];
        for (int k = 0; k < cur_[i].count && keep.count < Pair::kMaxPoints; ++k)
          keep.points[keep.count++] = cur_[i].points[k];
        keep.impulse += cur_[i].impulse;
        continue;
      }
      if (w != i) cur_[w] = cur_[i];
      ++w;
    }
    cur_.resize(w);
    Diff();
  }

  void Dispatch() {
    if (exits_.empty() && enters_.empty() && stays_.empty()) return;
    DispatchAll(ContactKind::Exit, exits_);
    DispatchAll(ContactKind::Enter, enters_);
    DispatchAll(ContactKind::Stay, stays_);
  }

  // The collider left the world: its pairs end without an Exit.
  void Forget(const Collider* c) {
    for (auto& p : prev_)
      if (p.a == c || p.b == c) p.dead = true;
  }
  // Drops forgotten pairs for good (a scene load took their objects).
  void DropForgotten() {
    prev_.erase(std::remove_if(prev_.begin(), prev_.end(), [](const Pair& p) { return p.dead; }), prev_.end());
  }
  // As of the last step, solid or trigger.
  bool Touching(const Collider* a, const Collider* b) const {
    for (const auto& p : prev_)
      if (!p.dead && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return true;
    return false;
  }

 private:
  // Both lists are sorted by key: one merge walk sorts every pair into exit,
  // enter or stay.
  void Diff() {
    exits_.clear();
    enters_.clear();
    stays_.clear();
    size_t i = 0, j = 0;
    while (i < prev_.size() || j < cur_.size()) {
      if (i < prev_.size() && prev_[i].dead) {
        ++i;
        continue;
      }
      if (j >= cur_.size() || (i < prev_.size() && prev_[i].KeyLess(cur_[j]))) {
        exits_.push_back(prev_[i++]);
      } else if (i >= prev_.size() || cur_[j].KeyLess(prev_[i])) {
        enters_.push_back(cur_[j++]);
      } else {
        stays_.push_back(cur_[j]);
        ++i;
        ++j;
      }
    }
    prev_.swap(cur_);
  }

  void DispatchAll(ContactKind kind, const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs) {
      bool aFirst = Types::Rank(p.a) <= Types::Rank(p.b);
      Deliver(kind, p, aFirst);
      Deliver(kind, p, !aFirst);
    }
  }

  void Deliver(ContactKind kind, const Pair& p, bool toA) {
    // Resolve again: an earlier callback may have removed or switched off either side.
    auto* a = static_cast<Collider*>(detail::Resolve(p.idA));
    auto* b = static_cast<Collider*>(detail::Resolve(p.idB));
    if (!a || !b) return;
    const auto& sa = Types::State(a);
    const auto& sb = Types::State(b);
    if (!sa.live || !sb.live || sa.uid != p.uidA || sb.uid != p.uidB) return;
    Collider* self = toA ? a : b;
    Collider* other = toA ? b : a;
    if (!self->gameObject()->activeInHierarchy()) return;

    auto& mine = Types::State(self);
    using Cache = decltype(mine.handlers);
    GameObject* targets[2] = {self->gameObject(), nullptr};
    Cache* caches[2] = {&mine.handlers, nullptr};
    if (Body* rb = mine.body; rb && rb->gameObject() != self->gameObject()) {
      targets[1] = rb->gameObject();
      caches[1] = &Types::State(rb).handlers;
    }

    if (p.trigger) {
      for (int k = 0; k < 2 && targets[k]; ++k) {
        caches[k]->Refresh(*targets[k]);
        for (size_t i = 0; i < caches[k]->trigger.size(); ++i) {
          auto [comp, h] = caches[k]->trigger[i];
          if (comp->isActiveAndEnabled()) Types::kTriggerCalls(h, kind, other);
        }
      }
      return;
    }

    const auto col = Types::MakeCollision(kind, p, self, other, toA ? 1.f : -1.f);
    for (int k = 0; k < 2 && targets[k]; ++k) {
      caches[k]->Refresh(*targets[k]);
      for (size_t i = 0; i < caches[k]->collision.size(); ++i) {
        auto [comp, h] = caches[k]->collision[i];
        if (comp->isActiveAndEnabled()) Types::kCollisionCalls(h, kind, col);
      }
    }
  }

  std::vector<Pair> prev_, cur_;
  std::vector<Pair> exits_, enters_, stays_;
};

}  // namespace engine::physics
