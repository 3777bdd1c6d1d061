#pragma once
// Put by EffectEvent on each particle object it spawns, so the spawner
// learns when the object goes by itself (a one-shot effect ends) and never
// keeps a pointer to an object that is gone. Run-time only: not in prefabs.
#include "engine/core/Component.h"

namespace heist {

class EffectEvent;

class EffectInstanceLink : public ComponentOf<EffectInstanceLink> {
 public:
  static constexpr const char* kTypeName = "EffectInstanceLink";

  // The spawner; it clears this before it goes itself.
  EffectEvent* owner = nullptr;

  void OnDestroy() override;
};

}  // namespace heist
