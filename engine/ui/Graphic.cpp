#include "engine/ui/Graphic.h"

namespace heist {

glm::vec4 Graphic::DrawColor(float group_alpha) const {
  glm::vec4 c = color * tint_;
  c.w *= group_alpha;
  return c;
}

void Graphic::LoadFields(JsonFields& f) {
  f.Field("color", color);
  f.Field("raycast_target", raycastTarget);
}

}  // namespace heist
