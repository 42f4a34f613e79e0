#pragma once
// Contact bookkeeping shared by the 2D and 3D worlds.
//
// After each step the world reports the touching pairs of colliders it finds
// (Begin, Touch..., End): all of them, or with `carry` only those with a side
// that moved, the pairs of bodies asleep through the step staying as they were;
// a step in which no body moved reports none (Quiet). The tracker merges the
// pieces of one pair, compares the step with the one before, and Dispatch then
// raises the events once the step is over, so a callback may destroy or
// deactivate anything:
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
#include "engine/Registry.h"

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
  bool listens = false;  // a side has a contact receiver: points and velocities filled
  ObjectId idA, idB;
  Collider* a = nullptr;
  Collider* b = nullptr;
  int count = 0;
  Point points[kMaxPoints];  // normals from b towards a
  Vec relVel{};              // b's velocity minus a's, at the contact
  Vec impulse{};             // on a, where the world reports one
};

template <class Types>
class ContactTracker {
 public:
  using Pair = ContactPair<Types>;
  using Collider = typename Types::Collider;
  using Body = typename Types::Body;

  // With `carry` the world reports only the pairs it updated in this step: a
  // pair of the last step it leaves out, both sides at rest through the step,
  // is still touching as it was. Without, every touching pair is reported.
  void Begin(bool carry = false) {
    if (cur_.capacity() == 0) Reserve();
    cur_.clear();
    curOrder_.clear();
    carry_ = carry;
  }

  // A step in which nothing moved and nothing changed: every pair is as it
  // was, and only the ones someone listens to stay.
  void Quiet() {
    exits_.clear();
    enters_.clear();
    if (ObjectRegistry::LastSerial() != serial_) {  // a receiver may have been added
      serial_ = ObjectRegistry::LastSerial();
      listened_.clear();
      for (const Entry& e : prevSorted_) {
        Pair& p = prev_[e.index];
        if (p.dead) continue;
        p.listens = p.listens || Listening(p.a) || Listening(p.b);
        if (p.listens) listened_.push_back(e.index);
      }
    }
    stays_.assign(listened_.begin(), listened_.end());
    for (uint32_t k : stays_) prev_[k].relVel = {};  // both sides asleep
  }

  // A touching pair found in this step, in either order. When `listens` is
  // set the caller fills in the points and velocities (`a` tells which side
  // is which); nobody reads them otherwise.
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
    // The world reports in a stable order: the pair in the same place as in the
    // last step listens as it did, unless objects or bodies changed since.
    const size_t at = cur_.size() - 1;
    if (carry_ && at < prevReported_ && serial_ == ObjectRegistry::LastSerial() && prev_[at].uidA == p.uidA &&
        prev_[at].uidB == p.uidB && prev_[at].trigger == trigger)
      p.listens = prev_[at].listens;
    else
      p.listens = Listening(x) || Listening(y);
    curOrder_.push_back({Key(p), static_cast<uint32_t>(at)});
    return p;
  }

  // Colliders made of several shapes touch through several contacts: one pair
  // each, keeping the first points. Then the step is compared with the last.
  void End() {
    // The world reports its contacts in a stable order, so a step like the last
    // one reuses its sorted order instead of sorting again.
    bool same = !forgotten_ && curOrder_.size() == lastSeen_.size();
    for (size_t i = 0; same && i < curOrder_.size(); ++i) same = curOrder_[i].key == lastSeen_[i];
    if (!same) {
      lastSeen_.resize(curOrder_.size());
      for (size_t i = 0; i < curOrder_.size(); ++i) lastSeen_[i] = curOrder_[i].key;
      sorted_ = curOrder_;
      std::sort(sorted_.begin(), sorted_.end(), [](const Entry& x, const Entry& y) {
        return x.key != y.key ? x.key < y.key : x.index < y.index;
      });
    }
    // `sorted_` holds indices into the report order, which is also cur_'s.
    curSorted_.clear();
    for (const Entry& e : sorted_) {
      if (!curSorted_.empty() && curSorted_.back().key == e.key) {
        Pair& keep = cur_[curSorted_.back().index];
        const Pair& more = cur_[e.index];
        for (int k = 0; k < more.count && keep.count < Pair::kMaxPoints; ++k) keep.points[keep.count++] = more.points[k];
        keep.impulse += more.impulse;
        continue;
      }
      curSorted_.push_back(e);
    }
    Diff();
  }

  void Dispatch() {
    if (exits_.empty() && enters_.empty() && stays_.empty()) return;
    dispatching_ = true;
    DispatchAll(ContactKind::Exit, cur_, exits_);  // after Diff, cur_ holds the last step
    DispatchAll(ContactKind::Enter, prev_, enters_);
    DispatchAll(ContactKind::Stay, prev_, stays_);
    dispatching_ = false;
    if (dropPending_) DropForgotten();
  }

  // The collider left the world: its pairs end without an Exit.
  void Forget(const Collider* c) {
    for (auto& p : prev_)
      if (p.a == c || p.b == c) p.dead = forgotten_ = true;
  }
  // Drops forgotten pairs for good (a scene load took their objects).
  void DropForgotten() {
    if (dispatching_) {  // the lists being raised point into prev_
      dropPending_ = true;
      return;
    }
    dropPending_ = false;
    size_t w = 0;
    for (const Entry& e : prevSorted_)
      if (!prev_[e.index].dead) prevSorted_[w++] = e;
    prevSorted_.resize(w);
  }
  // As of the last step, solid or trigger.
  bool Touching(const Collider* a, const Collider* b) const {
    for (const Entry& e : prevSorted_) {
      const Pair& p = prev_[e.index];
      if (!p.dead && ((p.a == a && p.b == b) || (p.a == b && p.b == a))) return true;
    }
    return false;
  }

 private:
  // Room for a busy field's pairs up front, so a step with more of them than
  // any before does not allocate.
  void Reserve() {
    constexpr size_t kPairs = 128;
    for (auto* v : {&prev_, &cur_}) v->reserve(kPairs);
    for (auto* v : {&prevSorted_, &curSorted_, &curOrder_, &sorted_, &nextSorted_}) v->reserve(kPairs);
    lastSeen_.reserve(kPairs);
    for (auto* v : {&exits_, &enters_, &stays_, &listened_}) v->reserve(kPairs);
  }

  // uidA, uidB and the trigger flag in one sortable number.
  struct Entry {
    unsigned __int128 key;
    uint32_t index;
  };
  static unsigned __int128 Key(const Pair& p) {
    return (static_cast<unsigned __int128>(p.uidA) << 33) | (static_cast<unsigned __int128>(p.uidB) << 1) |
           (p.trigger ? 1u : 0u);
  }

  // Whether the collider's object, or its body's, has a contact receiver.
  static bool Listening(Collider* c) {
    auto& s = Types::State(c);
    s.handlers.Refresh(*c->gameObject());
    if (!s.handlers.collision.empty() || !s.handlers.trigger.empty()) return true;
    Body* rb = s.body;
    if (!rb || rb->gameObject() == c->gameObject()) return false;
    auto& h = Types::State(rb).handlers;
    h.Refresh(*rb->gameObject());
    return !h.collision.empty() || !h.trigger.empty();
  }

  // Both sides' bodies slept through the step (a collider without a body never moves).
  static bool Rested(Collider* c) {
    Body* rb = Types::State(c).body;
    return !rb || Types::State(rb).rested;
  }

  // Both lists are sorted by key: one merge walk sorts every pair into exit,
  // enter or stay. Only pairs someone listens to are kept for dispatch.
  void Diff() {
    exits_.clear();
    enters_.clear();
    stays_.clear();
    listened_.clear();
    nextSorted_.clear();
    const bool receiversAdded = ObjectRegistry::LastSerial() != serial_;
    const size_t reported = cur_.size();
    serial_ = ObjectRegistry::LastSerial();
    auto keep = [&](const Entry& e) {
      nextSorted_.push_back(e);
      if (cur_[e.index].listens) listened_.push_back(e.index);
    };
    size_t i = 0, j = 0;
    const size_t np = prevSorted_.size(), nc = curSorted_.size();
    while (i < np || j < nc) {
      if (i < np && prev_[prevSorted_[i].index].dead) {
        ++i;
        continue;
      }
      if (j >= nc || (i < np && prevSorted_[i].key < curSorted_[j].key)) {
        const Entry& e = prevSorted_[i++];
        const Pair& p = prev_[e.index];
        if (carry_ && Rested(p.a) && Rested(p.b)) {  // not looked at, still touching
          Pair& q = cur_.emplace_back(p);
          q.relVel = {};
          if (receiversAdded && !q.listens) q.listens = Listening(q.a) || Listening(q.b);
          const Entry moved{e.key, static_cast<uint32_t>(cur_.size() - 1)};
          keep(moved);
          if (q.listens) stays_.push_back(moved.index);
          continue;
        }
        // Seen again: a receiver may have been added since the last step.
        if (p.listens || Listening(p.a) || Listening(p.b)) exits_.push_back(e.index);
      } else if (i >= np || curSorted_[j].key < prevSorted_[i].key) {
        const Entry& e = curSorted_[j++];
        keep(e);
        if (cur_[e.index].listens) enters_.push_back(e.index);
      } else {
        const Entry& e = curSorted_[j];
        keep(e);
        if (cur_[e.index].listens) stays_.push_back(e.index);
        ++i;
        ++j;
      }
    }
    prev_.swap(cur_);
    prevReported_ = reported;
    prevSorted_.swap(nextSorted_);
    forgotten_ = false;
  }

  void DispatchAll(ContactKind kind, const std::vector<Pair>& list, const std::vector<uint32_t>& picks) {
    for (uint32_t k : picks) {
      const Pair& p = list[k];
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

  std::vector<Pair> prev_, cur_;          // in the world's report order
  std::vector<Entry> prevSorted_, curSorted_;  // one entry per pair, by key
  std::vector<Entry> curOrder_, sorted_;    // this step's reports; the last sort
  std::vector<unsigned __int128> lastSeen_;  // the keys the last sort was made for
  std::vector<Entry> nextSorted_;  // Diff's output, by key
  std::vector<uint32_t> exits_, enters_, stays_;  // exits index cur_, the rest prev_
  std::vector<uint32_t> listened_;  // prev_'s pairs someone listens to, by key
  uint32_t serial_ = 0;  // the newest object when receivers were last looked for
  size_t prevReported_ = 0;  // prev_'s pairs the world reported (the carried ones follow)
  bool carry_ = false, forgotten_ = false, dispatching_ = false, dropPending_ = false;
};

}  // namespace engine::physics
