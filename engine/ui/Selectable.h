#pragma once
// Base of the widgets a tap works (Button, Dropdown). The UI event system
// presses the selectable that owns the topmost ray-cast target under the
// pointer (on that object or its nearest ancestor) and clicks it when the
// pointer is released over the same selectable. While held it tints its
// target graphic; while not interactable it shows the disabled tint.
//
// Prefab fields: "interactable" (bool, true), "target_graphic" (path from
// this object to the object whose graphic is tinted, "" = this object),
// "normal_color", "pressed_color", "disabled_color" ([r, g, b, a] tints,
// white / 0.78 grey / 0.78 grey at half alpha).
#include "engine/core/Component.h"
#include "engine/ui/UiTransient.h"

#include <glm/vec4.hpp>

#include <string>

namespace heist {

class Graphic;

class Selectable : public Component {
 public:
  bool interactable = true;
  std::string targetGraphic;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // The flag, the component enabled, the object active and every canvas
  // group above interactable.
  bool IsInteractable() const;
  // The tinted graphic, or none.
  Graphic* target() const;
  bool isPressed() const { return pressed_.value; }

  // Event-system side.
  void SetPressed(bool pressed);
  virtual void OnClick() = 0;

  void Update() override { ApplyTint(); }
  void OnDisable() override;
  static const FieldList& Fields();

 protected:
  void ApplyTint();

 private:
  UiTransient<bool> pressed_;
};

}  // namespace heist
