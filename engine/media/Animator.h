#pragma once
// An animator as a parameter store with a small state graph.
//
// Parameters are bools, ints, floats and triggers. States have a length and
// may loop; transitions (from a state, or from any state when `from` is
// empty) fire on Update when all their conditions hold, and a trigger used by
// a firing transition is consumed. A trigger nothing consumes stays set until
// ResetTrigger. Animation events call a method by name on the object
// (SendMessage) when the state's time passes the event's time.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace engine {

class Animator : public Component {
 public:
  struct Condition {
    enum Mode { If, IfNot, Greater, Less, Equals, NotEqual, Trigger } mode = Trigger;
    std::string parameter;
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // empty: any state
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1;  // normalised time the source must reach; < 0: none
  };
  struct Event {
    float time = 0;  // seconds into the state
    std::string method;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<Event> events;
  };

  float speed = 1;
  bool applyRootMotion = false;

  // --- graph (built by the scene builder)
  State& AddState(std::string name, float length = 1, bool loop = false);
  void AddTransition(Transition t) { transitions_.push_back(std::move(t)); }
  void AddEvent(const std::string& state, float time, std::string method);
  void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

  // --- parameters
  void SetBool(const std::string& name, bool v) { Param(name, Kind::Bool).f = v ? 1.f : 0.f; }
  bool GetBool(const std::string& name) const { return Get(name) != 0; }
  void SetInteger(const std::string& name, int v) { Param(name, Kind::Int).f = float(v); }
  int GetInteger(const std::string& name) const { return int(Get(name)); }
  void SetFloat(const std::string& name, float v) { Param(name, Kind::Float).f = v; }
  float GetFloat(const std::string& name) const { return Get(name); }
  void SetTrigger(const std::string& name) { Param(name, Kind::Trigger).f = 1; }
  void ResetTrigger(const std::string& name) { Param(name, Kind::Trigger).f = 0; }
  bool IsTriggerSet(const std::string& name) const { return Get(name) != 0; }
  bool HasParameter(const std::string& name) const;

  // --- state
  void Play(const std::string& state, float normalizedTime = 0);
  const std::string& currentStateName() const { return current_; }
  bool IsInState(const std::string& name) const { return current_ == name; }
  float stateTime() const { return time_; }
  float normalizedTime() const;  // time over length; grows past 1 when looping
  // Calls the method as an animation event would.
  void FireEvent(const std::string& method) { gameObject()->SendMessage(method); }

  void Awake() override;
  void Update() override;

 private:
  enum class Kind { Bool, Int, Float, Trigger };
  struct Parameter {
    std::string name;
    Kind kind;
    float f = 0;
  };
  Parameter& Param(const std::string& name, Kind kind);
  float Get(const std::string& name) const;
  const State* FindState(const std::string& name) const;
  bool Holds(const Transition& t) const;
  void Enter(const std::string& state, float time);
  void RunEvents(const State& s, float from, float to);

  std::vector<Parameter> params_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::string defaultState_;
  std::string current_;
  float time_ = 0;
};

}  // namespace engine
