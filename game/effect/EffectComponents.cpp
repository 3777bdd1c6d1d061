/*
 * Adds four component types to the registry in one call; EffectInstanceLink is left out because it
 * is attached only at run time.
 */
#include "game/effect/EffectComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/effect/Effect2D.h"
#include "game/effect/EffectEvent.h"
#include "game/effect/ScreenEffect.h"
#include "game/effect/ScreenFade.h"

namespace heist {

void RegisterEffectComponents() { ComponentRegistry::Add<EffectEvent, ScreenEffect, Effect2D, ScreenFade>(); }

}  // namespace heist
