#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace heist {

HEIST_REGISTER_COMPONENT(CanvasGroup);

const FieldList& CanvasGroup::Fields() {
  static const FieldList fields("alpha", &CanvasGroup::alpha, "interactable", &CanvasGroup::interactable,
                                "blocks_raycasts", &CanvasGroup::blocksRaycasts);
  return fields;
}

}  // namespace heist
