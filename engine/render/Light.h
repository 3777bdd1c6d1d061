#pragma once
// A directional light shining along its object's forward. Prefab fields:
// "color" [r,g,b] (or [r,g,b,a]), "intensity", "ambient" [r,g,b].
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace heist {

class Light : public ComponentOf<Light> {
 public:
  static constexpr const char* kTypeName = "Light";

  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.4f};  // added to every lit surface, whatever its facing

  glm::vec3 direction() const;

  static const FieldList& Fields();
};

// Reads [r,g,b] or [r,g,b,a] (alpha ignored) into `out`.
void ColorField(JsonFields& f, const char* key, glm::vec3& out);

}  // namespace heist
