/*
 * Polls the pointer and hands it to the enabled variant's UpdateInput, and gives the variants a
 * common stick radius, dead zone and debug label format. While input is enabled, each Update makes
 * exactly one UpdateInput call. When paused or with nothing pressed, that call passes false and
 * (0, 0), so a release or a pause is still reported.
 */
#include "game/chara/MoveInput.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

const FieldList& MoveInput::Fields() {
  static const FieldList fields("b_enable_input", &MoveInput::b_enable_input, &MoveInput::target_text1,
                                &MoveInput::target_text2);
  return fields;
}

void MoveInput::SetEnableInput(bool _b_enable_input) {
  b_enable_input = _b_enable_input;
  OnSetEnableInput();
}

// Shape lets a vector of length 0.1 through, but 0.1 is below the threshold, so it still reads as
// no touch while b_touch is true.
bool MoveInput::isTouch() const { return glm::length(touch_vec) < kTouchThreshold ? false : b_touch; }

void MoveInput::Update() {
  if (!b_enable_input) return;
  const Input& in = engine().input();
  if (!isPause && in.touchCount() > 0) {
    glm::vec2 p = in.GetTouch(0).position;
    UpdateInput(true, p.x, p.y);
    return;
  }
  if (!isPause && in.GetMouseButton(0)) {
    UpdateInput(true, in.mousePosition.x, in.mousePosition.y);
    return;
  }
  UpdateInput(false, 0.0f, 0.0f);
}

float MoveInput::StickRadius(float scale) const {
  const Input& in = engine().input();
  return scale * static_cast<float>(std::min(in.screenWidth, in.screenHeight));
}

void MoveInput::ReadScale(JsonFields& f, const char* key, float& out) {
  // Read into a copy, so a rejected value leaves `out` as it was.
  float v = out;
  f.Field(key, v);
  if (v > 0.0f && std::isfinite(v)) out = v;
  else f.Fail(fmt::format("field '{}': {} is not a positive fraction of the screen", key, v));
}

glm::vec2 MoveInput::Shape(glm::vec2 v) {
  float l = glm::length(v);
  if (l < 0.05f) return glm::vec2(0.0f);
  if (l > 1.0f) return v / l;
  return v;
}

void MoveInput::SetLabel(Text* label, const glm::vec2& v) {
  if (label) label->text = fmt::format("{}, {}", v.x, v.y);
}

}  // namespace heist
