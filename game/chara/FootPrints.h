#pragma once
// A footprint pair that fades out over `time` seconds after it is laid and
// then switches its object off.
#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>

namespace heist {

class SpriteRenderer;

class FootPrints : public ComponentOf<FootPrints> {
 public:
  static constexpr const char* kTypeName = "FootPrints";

  // Lays the print now; the rotation is the caller's business, not used.
  void Init(const glm::quat& _quaternion);
  void Update() override;
  static const FieldList& Fields();

  SpriteRenderer* LeftFoot = nullptr;  // set by the scene
  SpriteRenderer* RightFoot = nullptr;
  float time = 0.5f;
  float startTime = 0.0f;  // scene time when laid, seconds
};

}  // namespace heist
