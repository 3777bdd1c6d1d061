/*
 * Simulates a pool of particles and turns the live ones into quad instances. Configure sizes the
 * pool and seeds the random stream, then each Step ages and moves the live particles before
 * emitting new ones, and PrepareDraw reads the result without changing it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/gl/GlDevice.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

void ParticleSystem::Configure(const ParticleSettings& settings) {
  settings_ = settings;
  settings_.max_particles = std::max(0, settings_.max_particles);
  // The lifetime is a divisor in LifeFraction and PrepareDraw, so it must stay above zero.
  settings_.lifetime = std::max(settings_.lifetime, 1e-3f);
  live_.clear();
  live_.shrink_to_fit();
  live_.reserve(static_cast<size_t>(settings_.max_particles));
  rng_ = Random::Seeded(settings_.seed);
  Restart();
}

// Resets only the emission state: live particles stay and the random stream carries on. Configure
// is what clears and reseeds.
void ParticleSystem::Restart() {
  clock_ = 0.0f;
  rate_credit_ = 0.0f;
  burst_due_ = true;
}

void ParticleSystem::Step(float dt, const glm::vec3& origin) {
  dt = std::max(dt, 0.0f);
  for (size_t i = 0; i < live_.size();) {
    Particle& p = live_[i];
    p.age += dt;
    if (p.age >= settings_.lifetime) {
      // Swap-remove keeps the live ones packed without moving the rest.
      p = live_.back();
      live_.pop_back();
      // `i` stays put, because the particle moved into this slot has not been aged yet in this
      // step.
      continue;
    }
    p.velocity += settings_.gravity * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  // Emission follows the ageing loop, so new particles keep age 0 until the next step.
  if (!emitting()) return;
  if (burst_due_) {
    burst_due_ = false;
    Emit(settings_.burst, origin);
  }
  // Without looping, only the part of dt inside the duration counts: at clock 0.95 of 1 second, a
  // dt of 0.1 gives 0.05.
  float active = settings_.loop ? dt : std::clamp(settings_.duration - clock_, 0.0f, dt);
  rate_credit_ += settings_.rate * active;
  // At rate 10 and dt 0.016 each step earns 0.16, so the seventh reaches 1.12, emits one and keeps
  // 0.12.
  int whole = static_cast<int>(rate_credit_);
  rate_credit_ -= static_cast<float>(whole);
  Emit(whole, origin);
  clock_ += dt;
  if (settings_.loop && settings_.duration > 0.0f && clock_ >= settings_.duration) {
    // Keeps the overshoot so loops don't drift; the new burst comes out on the next step.
    clock_ = std::fmod(clock_, settings_.duration);
    burst_due_ = true;
  }
}

void ParticleSystem::Emit(int n, const glm::vec3& origin) {
  int room = settings_.max_particles - liveCount();
  // A full pool or a negative n emits nothing, and what doesn't fit is not owed later.
  for (int i = std::min(n, room); i > 0; --i) {
    Particle p;
    p.position = origin + glm::vec3(RandomSigned(), RandomSigned(), RandomSigned()) * settings_.emit_box;
    p.velocity = settings_.velocity + RandomInBall() * settings_.spread;
    live_.push_back(p);
  }
}

float ParticleSystem::RandomSigned() {
  // Maps 24 random bits, which a float holds exactly: 0 gives -1 and 8388608 gives 0.
  return static_cast<float>(Random::Next(rng_) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

glm::vec3 ParticleSystem::RandomInBall() {
  auto unit = [this] { return RandomSigned(); };
  // Rejection keeps the directions even; it ends after two tries on average.
  for (int tries = 0; tries < 16; ++tries) {
    glm::vec3 v{unit(), unit(), unit()};
    if (glm::dot(v, v) <= 1.0f) return v;
  }
  return glm::vec3(0.0f);
}

float ParticleSystem::LifeFraction(float age) const { return std::clamp(age / settings_.lifetime, 0.0f, 1.0f); }

glm::vec4 ParticleSystem::ColorAt(float age) const {
  return glm::mix(settings_.color_start, settings_.color_end, LifeFraction(age));
}

float ParticleSystem::SizeAt(float age) const {
  return glm::mix(settings_.size_start, settings_.size_end, LifeFraction(age));
}

void ParticleSystem::PrepareDraw(const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                                 std::vector<MeshInstance>& out) const {
  const float inv_life = 1.0f / settings_.lifetime;
  const glm::vec4 z_axis(forward, 0.0f);
  for (const Particle& p : live_) {
    const float t = std::min(p.age * inv_life, 1.0f);  // ages are never negative here
    const float size = settings_.size_start + (settings_.size_end - settings_.size_start) * t;
    // A particle that has shrunk to nothing gets no instance, though it stays in the pool until
    // its lifetime ends.
    if (size <= 0.0f) continue;
    MeshInstance& inst = out.emplace_back();
    // The quad mesh lies in its X-Y plane facing -Z, so these axes turn it
    // towards the camera; it is unlit, so the normal matrix stays identity.
    inst.model[0] = glm::vec4(right * size, 0.0f);
    inst.model[1] = glm::vec4(up * size, 0.0f);
    inst.model[2] = z_axis;
    inst.model[3] = glm::vec4(p.position, 1.0f);
    inst.color = settings_.color_start + (settings_.color_end - settings_.color_start) * t;
  }
}

}  // namespace heist
