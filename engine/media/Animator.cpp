/*
 * Plays named states as clocks that send messages at set times and switch on parameter conditions.
 * Each Update takes at most one transition, then advances the time and sends the events that the
 * step passed over. The current state is kept by name and looked up when needed, so a name with no
 * state behind it is allowed: its time runs and its transitions are tested, but it has no events.
 */
#include "engine/media/Animator.h"

namespace engine {

Animator::State& Animator::AddState(std::string name, float length, bool loop) {
  for (auto& s : states_)
    if (s.name == name) {
      s.length = length;
      s.loop = loop;
      return s;
    }
  // The first state added becomes the default that Awake enters. The name is copied here because
  // the next line moves it away.
  if (defaultState_.empty()) defaultState_ = name;
  states_.push_back({std::move(name), length, loop, {}});
  return states_.back();
}

void Animator::AddEvent(const std::string& state, float time, std::string method) {
  for (auto& s : states_)
    if (s.name == state) {
      s.events.push_back({time, std::move(method)});
      return;
    }
  // Events may come before their state: this creates it, and a later AddState with the same name
  // sets length and loop but keeps the events.
  AddState(state).events.push_back({time, std::move(method)});
}

Animator::Parameter& Animator::Param(const std::string& name, Kind kind) {
  // The kind counts only on creation; an existing parameter keeps its own.
  for (auto& p : params_)
    if (p.name == name) return p;
  params_.push_back({name, kind, 0});
  return params_.back();
}

float Animator::Get(const std::string& name) const {
  for (auto& p : params_)
    if (p.name == name) return p.f;
  // A parameter never set reads 0, so IfNot holds on it and If does not.
  return 0;
}

bool Animator::HasParameter(const std::string& name) const {
  for (auto& p : params_)
    if (p.name == name) return true;
  return false;
}

const Animator::State* Animator::FindState(const std::string& name) const {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

float Animator::normalizedTime() const {
  const State* s = FindState(current_);
  // Not wrapped for loops: time 5 in a state of length 2 gives 2.5, so an exit time of 1 holds
  // from the end of the first lap onwards.
  return s && s->length > 0 ? time_ / s->length : 0;
}

void Animator::Awake() {
  if (current_.empty() && !defaultState_.empty()) Enter(defaultState_, 0);
}

void Animator::Enter(const std::string& state, float time) {
  current_ = state;
  time_ = time;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  const State* s = FindState(state);
  // Half of a state of length 2 starts at time 1. An unknown name still becomes current, at time
  // 0.
  Enter(state, s ? normalizedTime * s->length : 0);
}

bool Animator::Holds(const Transition& t) const {
  if (!t.from.empty() && t.from != current_) return false;
  if (t.from.empty() && t.to == current_) return false;  // any-state transitions do not re-enter
  if (t.exitTime >= 0 && normalizedTime() < t.exitTime) return false;
  for (auto& c : t.conditions) {
    float v = Get(c.parameter);
    switch (c.mode) {
      case Condition::If:
      case Condition::Trigger: if (v == 0) return false; break;
      case Condition::IfNot: if (v != 0) return false; break;
      case Condition::Greater: if (!(v > c.threshold)) return false; break;
      case Condition::Less: if (!(v < c.threshold)) return false; break;
      case Condition::Equals: if (v != c.threshold) return false; break;
      case Condition::NotEqual: if (v == c.threshold) return false; break;
    }
  }
  // All conditions have held by now. A transition with neither conditions nor an exit time is
  // never taken.
  return !t.conditions.empty() || t.exitTime >= 0;
}

void Animator::RunEvents(const State& s, float from, float to) {
  for (auto& e : s.events)
    if (e.time >= from && e.time < to) gameObject()->SendMessage(e.method);
}

void Animator::Update() {
  if (current_.empty()) return;
  // At most one transition a frame, the first that holds in the order added.
  for (auto& t : transitions_) {
    if (!Holds(t)) continue;
    // Only the transition taken uses up its triggers; a trigger that led nowhere stays set for
    // later frames.
    for (auto& c : t.conditions)
      if (c.mode == Condition::Trigger) Param(c.parameter, Kind::Trigger).f = 0;
    Enter(t.to, 0);
    break;
  }
  const State* s = FindState(current_);
  float from = time_;
  time_ += Time::deltaTime() * speed;
  if (!s) return;
  if (from == 0) RunEvents(*s, -1, 0);  // events at time 0 fire on entry
  if (s->loop && s->length > 0) {
    // Events fire once per lap, wrapping laps included.
    float lapFrom = std::fmod(from, s->length);
    float advanced = time_ - from;
    while (advanced > 0) {
      float step = std::min(advanced, s->length - lapFrom);
      RunEvents(*s, lapFrom, lapFrom + step);
      advanced -= step;
      lapFrom = 0;
      if (advanced > 0) RunEvents(*s, -1, 0);
    }
  } else {
    // The small extra on the step that reaches the end lets an event exactly at the length fire.
    // On later frames the range is empty, so it does not repeat.
    RunEvents(*s, from, std::min(time_, s->length) + (time_ >= s->length && from < s->length ? 1e-4f : 0));
  }
}

}  // namespace engine
