/*
 * Turns a touch position into a stick vector by taking its offset from an origin, dividing by the
 * stick radius and shaping the result. b_touch also remembers the previous call, so the origin is
 * taken once, when a touch begins, and holds while it lasts. Two later rules may replace that
 * origin on every touched call.
 */
#include "game/chara/RelativePosMoveInput.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <algorithm>

namespace heist {

const FieldList& RelativePosMoveInput::Fields() {
  static const FieldList fields(MoveInput::Fields(), "mode", &RelativePosMoveInput::mode, ReadMode, "def_scale",
                                &RelativePosMoveInput::def_scale, ReadScale);
  return fields;
}

void RelativePosMoveInput::ReadMode(JsonFields& f, const char* key, MODE& out) {
  int32_t v = static_cast<int32_t>(out);
  f.Field(key, v);
  // A refused number is reported and leaves out at its old value.
  if (v == 0 || v == 1) out = static_cast<MODE>(v);
  else f.Fail(fmt::format("field '{}': {} is not a stick mode (0 relative, 1 centre)", key, v));
}

void RelativePosMoveInput::UpdateInput(bool b, float x, float y) {
  if (!b_enable_input) return;
  if (!b) {
    b_touch = false;  // touch_vec keeps its last value; isTouch is false now
    return;
  }
  const Input& in = engine().input();
  if (!b_touch) {
    b_touch = true;
    start_pos = {x, y};
  }
  if (mode == MODE::CENTER) start_pos = {in.screenWidth * 0.5f, in.screenHeight * 0.5f};
  // The last rule to apply wins: the target overrides the screen centre, which overrides the
  // touch-down point.
  if (cnv_camera && target_transform) start_pos = glm::vec2(cnv_camera->WorldToScreenPoint(target_transform->position()));
  float s = StickRadius(def_scale);
  // Written as a negation so that a not-a-number radius is caught too, before the division.
  if (!(s > 0.0f)) {
    touch_vec = glm::vec2(0.0f);
    return;
  }
  touch_vec = Shape((glm::vec2(x, y) - start_pos) / s);
}

}  // namespace heist
