/*
 * Takes a light's direction from its object's transform and reads its colours from prefab JSON.
 */
#include "engine/render/Light.h"

#include <fmt/format.h>

namespace heist {

glm::vec3 Light::direction() const { return transform()->forward(); }

void ColorField(JsonFields& f, const char* key, glm::vec3& out) {
  const Json* v = f.Raw(key);
  // No value for the key is not an error: `out` keeps what it had.
  if (!v) return;
  if (!v->is_array() || (v->size() != 3 && v->size() != 4)) {
    f.Fail(fmt::format("field '{}': expected an array of 3 or 4 numbers", key));
    return;
  }
  // Filled first and copied at the end, so a bad third element leaves `out` untouched.
  glm::vec3 tmp;
  for (int i = 0; i < 3; ++i) {
    if (!(*v)[static_cast<size_t>(i)].is_number()) {
      f.Fail(fmt::format("field '{}': element {} is not a number", key, i));
      return;
    }
    tmp[i] = (*v)[static_cast<size_t>(i)].get<float>();
  }
  out = tmp;
}

const FieldList& Light::Fields() {
  static const FieldList fields("color", &Light::color, ColorField, "intensity", &Light::intensity, "ambient",
                                &Light::ambient, ColorField);
  return fields;
}

}  // namespace heist
