#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"

namespace heist {

HEIST_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::LoadFields(JsonFields& f) {
  f.Field("alpha", alpha);
  f.Field("interactable", interactable);
  f.Field("blocks_raycasts", blocksRaycasts);
}

}  // namespace heist
