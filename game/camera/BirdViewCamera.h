#pragma once
// A plain chase camera at a fixed offset from its target, placed in the
// late phase once per frame. The developer camera switch shows it instead
// of the top view. Prefab field: "view_vec".
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace heist {

class Transform;

class BirdViewCamera : public ComponentOf<BirdViewCamera> {
 public:
  static constexpr const char* kTypeName = "BirdViewCamera";

  glm::vec3 view_vec{0.0f, 20.0f, -14.0f};
  // Not owned: whoever destroys it clears or replaces this first.
  Transform* target = nullptr;

  void SetTarget(Transform* t) { target = t; }
  void UpdateMove();

  void Update() override { Component::Update(); }
  void LateUpdate() override { UpdateMove(); }

  static const FieldList& Fields();
};

}  // namespace heist
