/*
 * Multiplies a graphic's colour by its tint, then scales alpha alone by the canvas group's, for
 * subclasses' draw items.
 */
#include "engine/ui/Graphic.h"

namespace heist {

glm::vec4 Graphic::DrawColor(float group_alpha) const {
  glm::vec4 c = color * tint_;
  c.w *= group_alpha;
  return c;
}

const FieldList& Graphic::Fields() {
  static const FieldList fields("color", &Graphic::color, "raycast_target", &Graphic::raycastTarget);
  return fields;
}

}  // namespace heist
