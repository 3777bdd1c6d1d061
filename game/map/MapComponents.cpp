/*
 * Hands the map's component types to the component registry in one call; a new component of this
 * folder has to join the list before prefab files can name it.
 */
#include "game/map/MapComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/map/LergeFloor.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "game/map/MapFloor.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"
#include "game/map/MapUnderBG.h"
#include "game/map/MapWall.h"

namespace heist {

void RegisterMapComponents() {
  ComponentRegistry::Add<MapFloor, MapUnderBG, LergeFloor, MapWall, MapController, MapGimmick, MapDataManager,
                         MapObject>();
}

}  // namespace heist
