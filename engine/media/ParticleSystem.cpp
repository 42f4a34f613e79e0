/*
 * Simulates particles on a clock that advances only in unpaused updates. Play and Stop switch
 * emission, Update ages and moves the live list before turning elapsed time into births, and Emit
 * adds a burst at once. The list for drawing and the count behind IsAlive are kept apart: each
 * listed particle expires by its own age, while the count is judged by the clock since the last
 * birth.
 */
#include "engine/media/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/media/MediaState.h"

namespace engine {

void ParticleSystem::Start() {
  // An earlier Play has already set started_, so Start does not restart a system that was played
  // and then stopped.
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
  // Stamped only while emitting, so a second Stop cannot stretch the fade. Clear must come later
  // because it resets this stamp.
  if (emitting_) lastEmitEnd_ = age_;
  emitting_ = false;
  paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
  particles_ = std::min(maxParticles, particles_ + std::max(0, count));
  burstAge_ = age_;
  Spawn(count);
}

void ParticleSystem::OnEnable() { MediaState::Get().particleSystems.push_back(this); }
void ParticleSystem::OnDisable() {
  std::erase_if(MediaState::Get().particleSystems, [this](const Ref<ParticleSystem>& p) { return p.get() == this || !p; });
}

float ParticleSystem::Unit() {
  // Xorshift never turns a non-zero seed into zero. The top 24 bits fit a float exactly, giving 0
  // up to but not including 1.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return float(seed_ >> 8) / float(1u << 24);
}

void ParticleSystem::Spawn(int count) {
  if (count <= 0 || maxParticles <= 0) return;
  if (live_.capacity() < size_t(maxParticles)) live_.reserve(size_t(maxParticles));
  const Vector3 at = transform().position();
  for (int i = 0; i < count && live_.size() < size_t(maxParticles); ++i) {
    // a direction spread evenly over the sphere
    float z = 2 * Unit() - 1, a = 2 * Mathf::PI * Unit(), r = std::sqrt(std::max(0.f, 1 - z * z));
    Particle p;
    p.position = at;
    p.velocity = Vector3(r * std::cos(a), r * std::sin(a), z) * startSpeed;
    p.lifetime = std::max(1e-3f, startLifetime);
    live_.push_back(p);
  }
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
  for (size_t i = 0; i < live_.size();) {
    Particle& p = live_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so i stays put to process it next.
      p = live_.back();
      live_.pop_back();
      continue;
    }
    p.velocity.y -= 9.81f * gravityModifier * dt;
    p.position = p.position + p.velocity * dt;
    ++i;
  }
  if (!emitting_) return;
  time_ += dt;
  // Alive particles: what was emitted over the last lifetime, capped.
  emitCarry_ += emissionRate * dt;
  int born = static_cast<int>(emitCarry_);
  // At 10 per second and a 0.25 s step, 2.5 gives 2 births and carries 0.5; the next step reaches
  // 3.
  emitCarry_ -= float(born);
  Spawn(born);
  int steady = static_cast<int>(std::ceil(emissionRate * startLifetime));
  particles_ = std::min({maxParticles, particles_ + born, std::max(steady, particles_)});
  if (!loop && time_ >= duration) {
    emitting_ = false;
    lastEmitEnd_ = age_;
  }
}

}  // namespace engine
