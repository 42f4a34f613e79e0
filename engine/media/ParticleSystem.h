#pragma once
// A particle system as state: it emits for `duration` seconds (or forever when
// looping) at `emissionRate` per second; each particle lives `startLifetime`.
// IsAlive is true while it emits or any particle may still be alive.
// Particles fly from the object's position in random directions at
// startSpeed; a front end draws them as camera-facing discs whose colour and
// size run from the start values to the end values over each one's life.
#include <vector>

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
  Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life
  float endSize = 1;           // size (world units) at the end of its life
  float gravityModifier = 0;   // times the 2D gravity's pull (9.81 down)

  struct Particle {
    Vector3 position, velocity;
    float age = 0, lifetime = 1;
  };
  // The live particles in world space, for drawing.
  const std::vector<Particle>& particles() const { return live_; }

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles fade unless cleared
  void Clear() { particles_ = 0; lastEmitEnd_ = -1e9; live_.clear(); }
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
  void OnEnable() override;
  void OnDisable() override;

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
  std::vector<Particle> live_;
  uint32_t seed_ = 0x9E3779B9u;  // its own random numbers, so the game's stay as they are
  void Spawn(int count);
  float Unit();
};

}  // namespace engine
