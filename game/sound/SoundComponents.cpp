/*
 * Adds the manager and its three players to the component registry; a prefab can name these types
 * only after this has run.
 */
#include "game/sound/SoundComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSE.h"

namespace heist {

void RegisterSoundComponents() {
  ComponentRegistry::Add<SoundManager>();
  ComponentRegistry::Add<SoundBGM>();
  ComponentRegistry::Add<SoundSE>();
  ComponentRegistry::Add<SoundFootSE>();
}

}  // namespace heist
