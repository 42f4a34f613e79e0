#include "engine/media/ParticleSystem.h"

#include <cmath>

namespace engine {

void ParticleSystem::Start() {
  if (playOnAwake && !started_) Play();
  started_ = true;
}

void ParticleSystem::Play() {
  started_ = true;
  if (paused_) {
    paused_ = false;
    return;
  }
  if (emitting_) return;
  emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
}

void ParticleSystem::Stop(bool clear) {
  if (emitting_) lastEmitEnd_ = age_;
  emitting_ = false;
  paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  particles_ = std::min(maxParticles, particles_ + std::max(0, count));
  burstAge_ = age_;
}

bool ParticleSystem::IsAlive() const {
  if (emitting_) return true;
  if (particles_ <= 0) return false;
  float lastBirth = std::max(lastEmitEnd_, burstAge_);
  return age_ - lastBirth < startLifetime;
}

int ParticleSystem::particleCount() const {
  if (!IsAlive()) return 0;
  return particles_;
}

void ParticleSystem::Update() {
  if (paused_) return;
  float dt = Time::deltaTime();
  age_ += dt;
  if (!emitting_) return;
  time_ += dt;
  // Alive particles: what was emitted over the last lifetime, capped.
  emitCarry_ += emissionRate * dt;
  int born = static_cast<int>(emitCarry_);
  emitCarry_ -= float(born);
  int steady = static_cast<int>(std::ceil(emissionRate * startLifetime));
  particles_ = std::min({maxParticles, particles_ + born, std::max(steady, particles_)});
  if (!loop && time_ >= duration) {
    emitting_ = false;
    lastEmitEnd_ = age_;
  }
}

}  // namespace engine
