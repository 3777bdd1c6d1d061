#include "game/chara/VJoyStickMoveInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace heist {

const FieldList& VJoyStickMoveInput::Fields() {
  static const FieldList fields(MoveInput::Fields(), &VJoyStickMoveInput::joystick_center);
  return fields;
}

void VJoyStickMoveInput::OnSetEnableInput() {
  if (joystick_bottom) joystick_bottom->gameObject()->SetActive(b_enable_input);
}

bool VJoyStickMoveInput::Usable() const {
  return joystick_top && joystick_bottom && joystick_top->gameObject()->activeInHierarchy() &&
         joystick_bottom->gameObject()->activeInHierarchy();
}

void VJoyStickMoveInput::UpdateInput(bool b, float x, float y) {
  if (!Usable()) return;
  if (!b) {
    b_touch = false;
    touch_vec = glm::vec2(0.0f);
    PlaceKnob(glm::vec2(0.0f));
    return;
  }
  b_touch = true;
  auto corners = joystick_bottom->worldCorners();
  glm::vec2 p1{corners[1]}, p3{corners[3]};  // top-left, bottom-right
  float w = std::abs(p1.x - p3.x), h = std::abs(p1.y - p3.y);
  if (w <= 0.01f || h <= 0.01f) return;
  glm::vec2 centre = (p1 + p3) * 0.5f;
  float rx = w * 0.5f * inner_scale, ry = h * 0.5f * inner_scale;
  // An ellipse for a base that is not square.
  glm::vec2 v{(x - centre.x) / rx, (y - centre.y) / ry};
  if (glm::length(v) < 0.05f) {
    v = glm::vec2(0.0f);
    b_touch = false;
  }
  v = Shape(v);
  if (b_touch) {
    touch_vec = v;
    PlaceKnob({rx * v.x, ry * v.y});
  } else {
    PlaceKnob(glm::vec2(0.0f));
  }
  SetLabel(target_text1, {x, y});
  SetLabel(target_text2, centre);
}

// The offset is in screen pixels; the base's own scale to the screen turns
// it into the units its transform moves in, so the knob tracks the finger
// on any screen size.
void VJoyStickMoveInput::PlaceKnob(const glm::vec2& pixels) {
  UiRect screen = joystick_bottom->screenRect();
  UiRect own = joystick_bottom->rect();
  glm::vec2 k{1.0f};
  if (screen.width() > 0.01f && screen.height() > 0.01f)
    k = {own.width() / screen.width(), own.height() / screen.height()};
  glm::vec3 base = joystick_bottom->transform()->position();
  joystick_top->transform()->SetPosition(base + glm::vec3(pixels.x * k.x, pixels.y * k.y, 0.0f));
}

}  // namespace heist
