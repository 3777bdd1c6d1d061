/*
 * Steers by the touch's offset from the character's screen position, which is worked out anew on
 * each touched call, so the vector changes as the character moves under a still finger. Exits
 * without a usable origin or radius leave b_touch false.
 */
#include "game/chara/TargetCenterMoveInput.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace heist {

const FieldList& TargetCenterMoveInput::Fields() {
  static const FieldList fields(MoveInput::Fields(), "def_scale", &TargetCenterMoveInput::def_scale, ReadScale);
  return fields;
}

void TargetCenterMoveInput::UpdateInput(bool b, float x, float y) {
  b_touch = false;
  if (!b) return;
  b_touch = true;
  Camera* cam = Camera::Main(engine());
  // Without a character or a camera there is no origin to steer from.
  if (!cam || !target_transform) {
    b_touch = false;
    return;
  }
  glm::vec2 c{cam->WorldToScreenPoint(target_transform->position())};
  float s = StickRadius(def_scale);
  if (!(s > 0.0f)) {
    touch_vec = glm::vec2(0.0f);
    b_touch = false;
    return;
  }
  touch_vec = (glm::vec2(x, y) - c) / s;
  // The length is in stick radii: with s = 100, a touch less than 5 from the character counts as
  // none.
  if (glm::length(touch_vec) < 0.05f) {
    touch_vec = glm::vec2(0.0f);
    b_touch = false;
  }
  touch_vec = Shape(touch_vec);
  SetLabel(target_text1, c);
  SetLabel(target_text2, {x, y});
}

}  // namespace heist
