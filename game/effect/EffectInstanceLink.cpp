/*
 * Reports the spawned object's end to its spawner, unless owner was cleared first.
 */
#include "game/effect/EffectInstanceLink.h"

#include "game/effect/EffectEvent.h"

namespace heist {

void EffectInstanceLink::OnDestroy() {
  if (owner) owner->ForgetInstance(gameObject());
  owner = nullptr;
}

}  // namespace heist
