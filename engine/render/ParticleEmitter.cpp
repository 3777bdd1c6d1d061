#include "engine/render/ParticleEmitter.h"

#include "engine/core/Engine.h"

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace heist {
namespace {

// Beyond this a template is more likely a typo than an effect.
constexpr int kMaxPoolSize = 100000;

}  // namespace

const FieldList& ParticleEmitter::Fields() {
  static const FieldList fields(
      "max_particles", &ParticleEmitter::max_particles, "rate", &ParticleEmitter::rate, "burst",
      &ParticleEmitter::burst, "duration", &ParticleEmitter::duration, "loop", &ParticleEmitter::loop, "lifetime",
      &ParticleEmitter::lifetime, "velocity", &ParticleEmitter::velocity, "spread", &ParticleEmitter::spread,
      "emit_box", &ParticleEmitter::emit_box, "gravity", &ParticleEmitter::gravity, "color_start",
      &ParticleEmitter::color_start, "color_end", &ParticleEmitter::color_end, "size_start",
      &ParticleEmitter::size_start, "size_end", &ParticleEmitter::size_end, "seed", &ParticleEmitter::seed, "texture",
      &ParticleEmitter::texture, "destroy_when_done", &ParticleEmitter::destroy_when_done);
  return fields;
}

void ParticleEmitter::OnFieldsLoaded(JsonFields& f) {
  if (max_particles < 0 || max_particles > kMaxPoolSize)
    f.Fail(fmt::format("field 'max_particles': {} is outside 0..{}", max_particles, kMaxPoolSize));
  if (!(lifetime > 0.0f)) f.Fail(fmt::format("field 'lifetime': {} is not a positive number of seconds", lifetime));
  if (rate < 0.0f) f.Fail(fmt::format("field 'rate': {} is negative", rate));
}

ParticleSettings ParticleEmitter::settings() const {
  ParticleSettings s;
  s.max_particles = std::clamp(max_particles, 0, kMaxPoolSize);
  s.rate = std::max(rate, 0.0f);
  s.burst = burst;
  s.duration = duration;
  s.loop = loop;
  s.lifetime = lifetime;
  s.velocity = velocity;
  s.spread = spread;
  s.emit_box = emit_box;
  s.gravity = gravity;
  s.color_start = color_start;
  s.color_end = color_end;
  s.size_start = size_start;
  s.size_end = size_end;
  s.seed = seed;
  return s;
}

void ParticleEmitter::Awake() { Play(); }

// The burst comes out at once, so an effect spawned during a frame's update
// is already seen in that frame's picture.
void ParticleEmitter::Play() {
  system_.Configure(settings());
  system_.Step(0.0f, transform()->position());
}

void ParticleEmitter::Update() {
  system_.Step(engine().time().deltaTime, transform()->position());
  if (destroy_when_done && system_.finished() && SubtreeFinished()) engine().Destroy(gameObject());
}

// An effect made of several emitters goes as a whole, when the last of
// them is done, so its root need not outlive the longest one by hand.
bool ParticleEmitter::SubtreeFinished() const {
  for (const ParticleEmitter* e : gameObject()->GetComponentsInChildren<ParticleEmitter>())
    if (!e->system().finished()) return false;
  return true;
}

const TexturePtr& ParticleEmitter::DefaultDot() {
  static const TexturePtr dot = [] {
    constexpr int kSize = 32;
    auto tex = std::make_shared<Texture>(kSize, kSize);
    tex->name = "particle dot";
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        glm::vec2 d{(static_cast<float>(x) + 0.5f) / kSize - 0.5f, (static_cast<float>(y) + 0.5f) / kSize - 0.5f};
        float a = glm::clamp(1.0f - glm::length(d) * 2.0f, 0.0f, 1.0f);
        // A solid core with a soft rim reads as a dot even when small.
        a = glm::clamp(a * 2.5f, 0.0f, 1.0f);
        tex->pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] =
            static_cast<uint8_t>(a * 255.0f);
      }
    return tex;
  }();
  return dot;
}

}  // namespace heist
