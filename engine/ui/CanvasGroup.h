#pragma once
// Settings for a whole UI subtree: `alpha` multiplies the colour alpha of
// every graphic below (nested groups multiply), `interactable` false makes
// every button and dropdown below ignore clicks, and `blocksRaycasts` false
// hides the subtree from UI ray casts (whatever the alpha). A disabled
// component has no effect.
//
// Prefab fields: "alpha" (float, 1), "interactable" (bool, true),
// "blocks_raycasts" (bool, true).
#include "engine/core/Component.h"

namespace heist {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  static const FieldList& Fields();
};

}  // namespace heist
