/*
 * Hands both component types to ComponentRegistry; a further type needs its own Add line in the
 * function.
 */
#include "game/admobwrapper/AdMobComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/DevelopAdState.h"

namespace heist {

void RegisterAdMobComponents() {
  ComponentRegistry::Add<AppAdManagerV2>();
  ComponentRegistry::Add<DevelopAdState>();
}

}  // namespace heist
