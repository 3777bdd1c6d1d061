#pragma once
// A fixed on-screen joystick: a touch anywhere steers relative to the
// base's centre, and the knob shows the deflection. Inert while the base or
// the knob is missing or inactive.
#include "game/chara/MoveInput.h"

namespace heist {

class RectTransform;

class VJoyStickMoveInput : public ComponentOf<VJoyStickMoveInput, MoveInput> {
 public:
  static constexpr const char* kTypeName = "VJoyStickMoveInput";
  // The knob's travel as a fraction of the base's half size.
  static constexpr float inner_scale = 0.75f;

  void OnSetEnableInput() override;
  void UpdateInput(bool b, float x, float y) override;
  static const FieldList& Fields();

  RectTransform* joystick_bottom = nullptr;  // the base, set by the scene
  RectTransform* joystick_top = nullptr;     // the knob
  glm::vec2 joystick_center{0.0f};

 private:
  bool Usable() const;
  // Puts the knob at the base's centre plus an offset in screen pixels.
  void PlaceKnob(const glm::vec2& pixels);
};

}  // namespace heist
