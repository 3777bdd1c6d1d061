#pragma once
// A particle effect on a scene object: emits at the object's position into
// a fixed pool and is drawn by the renderer as one batch (one draw call)
// of camera-facing, unlit, alpha-blended quads. Simulates on every backend,
// headless included; only drawing needs GL. Prefab fields: "max_particles",
// "rate" (per second), "burst", "duration" (seconds), "loop", "lifetime"
// (seconds), "velocity", "spread", "emit_box" (half size of the
// box particles start in), "gravity", "color_start", "color_end",
// "size_start", "size_end", "seed", "texture" ("" for a soft round dot),
// "destroy_when_done" (the object goes once emission ended and the last
// particle died, here and in every emitter below it).
#include "engine/core/Component.h"
#include "engine/image/Texture.h"
#include "engine/render/ParticleSystem.h"

#include <string>

namespace heist {

class ParticleEmitter : public ComponentOf<ParticleEmitter> {
 public:
  static constexpr const char* kTypeName = "ParticleEmitter";

  int max_particles = 64;
  float rate = 0.0f;
  int burst = 0;
  float duration = 1.0f;
  bool loop = false;
  float lifetime = 1.0f;
  glm::vec3 velocity{0.0f, 1.0f, 0.0f};
  float spread = 0.0f;
  glm::vec3 emit_box{0.0f};
  glm::vec3 gravity{0.0f};
  glm::vec4 color_start{1.0f};
  glm::vec4 color_end{1.0f, 1.0f, 1.0f, 0.0f};
  float size_start = 0.2f;
  float size_end = 0.0f;
  int seed = 1;
  std::string texture;
  bool destroy_when_done = false;

  void Awake() override;
  void Update() override;

  // Starts the effect again with the current fields; the burst comes out
  // at once.
  void Play();

  ParticleSystem& system() { return system_; }
  const ParticleSystem& system() const { return system_; }
  ParticleSettings settings() const;

  // The texture drawn when `texture` is "": a white dot fading to its rim,
  // made once and shared.
  static const TexturePtr& DefaultDot();

  static const FieldList& Fields();
  void OnFieldsLoaded(JsonFields& f) override;

 private:
  bool SubtreeFinished() const;

  ParticleSystem system_;
};

}  // namespace heist
