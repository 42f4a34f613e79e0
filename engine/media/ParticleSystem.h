#pragma once
// A particle system as state: it emits for `duration` seconds (or forever when
// looping) at `emissionRate` per second; each particle lives `startLifetime`.
// IsAlive is true while it emits or any particle may still be alive. The
// front end may draw `particleCount` dots in startColor around the object.
#include "engine/Engine.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float emissionRate = 10;  // particles per second
  int maxParticles = 1000;

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles fade unless cleared
  void Clear() { particles_ = 0; lastEmitEnd_ = -1e9; }
  void Pause() { paused_ = true; }
  bool isPlaying() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !emitting_ && !IsAlive(); }
  bool IsAlive() const;
  int particleCount() const;
  float time() const { return time_; }
  void Emit(int count);

  void Start() override;
  void Update() override;

 private:
  bool emitting_ = false;
  bool paused_ = false;
  bool started_ = false;
  float time_ = 0;       // seconds since Play
  float age_ = 0;        // seconds of simulation since Play, including after Stop
  float lastEmitEnd_ = -1e9;  // age at which emission stopped
  float emitCarry_ = 0;
  int particles_ = 0;
  float burstAge_ = -1e9;
};

}  // namespace engine
