#pragma once
// A fixed pool of camera-facing particles simulated in world space. The pool
// is sized once by Configure; emitting into a full pool drops the new
// particle instead of growing, so a running effect never allocates. Random
// draws come from the system's own stream, never the engine's shared
// generator, so an effect cannot change what the game logic draws.
#include "engine/core/Random.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace heist {

struct MeshInstance;

struct ParticleSettings {
  int max_particles = 64;
  float rate = 0.0f;      // particles per second while emitting
  int burst = 0;          // particles at once when emission starts
  float duration = 1.0f;  // seconds of emission
  bool loop = false;      // emission starts again after `duration`
  float lifetime = 1.0f;  // seconds each particle lives
  glm::vec3 velocity{0.0f, 1.0f, 0.0f};
  float spread = 0.0f;       // each particle adds a random velocity up to this long
  glm::vec3 emit_box{0.0f};  // half size of the box round the origin particles start in
  glm::vec3 gravity{0.0f};
  glm::vec4 color_start{1.0f};
  glm::vec4 color_end{1.0f, 1.0f, 1.0f, 0.0f};
  float size_start = 0.2f;
  float size_end = 0.0f;
  int seed = 1;
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;  // seconds
};

class ParticleSystem {
 public:
  // Sizes the pool (the only allocation) and restarts emission.
  void Configure(const ParticleSettings& settings);
  // Starts emission again from its first second, the burst included.
  void Restart();

  // Ages, moves and retires particles, then emits what the rate and the
  // burst ask for at `origin`. dt in seconds.
  void Step(float dt, const glm::vec3& origin);
  // Up to n particles at `origin`, as far as the pool has room.
  void Emit(int n, const glm::vec3& origin);

  // Appends one unlit billboard per live particle to `out`, facing a camera
  // whose world axes are `right`, `up` and `forward`. `out` keeps its
  // capacity between frames, so this does not allocate once warmed up.
  void PrepareDraw(const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                   std::vector<MeshInstance>& out) const;

  // Colour and size of a particle of this age.
  glm::vec4 ColorAt(float age) const;
  float SizeAt(float age) const;

  const ParticleSettings& settings() const { return settings_; }
  const std::vector<Particle>& live() const { return live_; }
  int liveCount() const { return static_cast<int>(live_.size()); }
  size_t capacity() const { return live_.capacity(); }
  bool emitting() const { return settings_.loop || burst_due_ || clock_ < settings_.duration; }
  // Emission over and every particle gone.
  bool finished() const { return !emitting() && live_.empty(); }

 private:
  float LifeFraction(float age) const;
  glm::vec3 RandomInBall();
  float RandomSigned();  // in [-1, 1)

  ParticleSettings settings_;
  std::vector<Particle> live_;  // live particles packed at the front
  Random::State rng_ = Random::Seeded(1);
  float clock_ = 0.0f;        // seconds since emission started
  float rate_credit_ = 0.0f;  // fractional particles owed by the rate
  bool burst_due_ = true;
};

}  // namespace heist
