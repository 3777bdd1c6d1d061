#pragma once
// Base of everything the UI draws (Image, RawImage, Text): a colour, a tint
// that selectables set while pressed or disabled, and whether UI ray casts
// can hit it. The rectangle is the object's RectTransform; an object without
// one fills its parent's rectangle.
//
// Prefab fields common to every graphic: "color" ([r, g, b, a], 0..1,
// default white; Text defaults to dark grey), "raycast_target" (bool, true:
// like common engines, every graphic catches taps unless turned off).
#include "engine/core/Component.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTree.h"

#include <glm/vec4.hpp>

#include <vector>

namespace heist {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // Multiplies the colour when drawn; not saved and not copied on purpose:
  // it only reflects a widget's current press state.
  const glm::vec4& tint() const { return tint_; }
  void SetTint(const glm::vec4& t) { tint_ = t; }
  // Colour with tint and the canvas-group alpha applied.
  glm::vec4 DrawColor(float group_alpha) const;

  // Appends this graphic's draw items for its laid-out element.
  virtual void AppendDrawItems(const UiElement& element, std::vector<UiDrawItem>& out) = 0;

  static const FieldList& Fields();

 private:
  glm::vec4 tint_{1.0f};
};

}  // namespace heist
