/*
 * Binds the prefab keys to the group's settings in a list built on first use.
 */
#include "engine/ui/CanvasGroup.h"

namespace heist {

const FieldList& CanvasGroup::Fields() {
  static const FieldList fields("alpha", &CanvasGroup::alpha, "interactable", &CanvasGroup::interactable,
                                "blocks_raycasts", &CanvasGroup::blocksRaycasts);
  return fields;
}

}  // namespace heist
