#pragma once
// Turns its object at a fixed speed (degrees per second about x, y and z),
// on scaled or unscaled time: the splash's loading icon keeps spinning on
// unscaled time even when game time stands still.
//
// Prefab fields: "update_mode" (0 scaled, 1 unscaled), "speed" ([x, y, z]).
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace heist {

class NUVSplash_RotationTween : public ComponentOf<NUVSplash_RotationTween> {
 public:
  static constexpr const char* kTypeName = "NUVSplash_RotationTween";
  enum class eUpdateMode : int32_t { ScaledTime = 0, UnScaledTime = 1 };

  static const FieldList& Fields();

  void Awake() override;
  void Update() override;

  eUpdateMode updateMode = eUpdateMode::ScaledTime;
  glm::vec3 speed{0.0f};

 private:
  Transform* cached_transform_ = nullptr;
};

}  // namespace heist
