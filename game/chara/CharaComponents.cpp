/*
 * Adds the character component types to the registry in one call.
 */
#include "game/chara/CharaComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/chara/CharController.h"
#include "game/chara/FootPrints.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"

namespace heist {

void RegisterCharaComponents() {
  // A new component type of game/chara has to join this list before a prefab file can name it.
  ComponentRegistry::Add<CharController, FootPrints, NPCController, NpcAI, PCController, RelativePosMoveInput, TargetCenterMoveInput,
                         VJoyStickMoveInput>();
}

}  // namespace heist
