/*
 * Builds the object tree of a stage and connects it to the wall collision. BuildMapRoot makes the
 * fixed children; CreateMap then lets the MapDataManager on the same object parse the stage and
 * place the wall pieces, and SetupWallCollision reads those pieces and the parsed grid, so it has
 * to come after. Setup belongs before CreateMap: without a configuration the maze is still built,
 * but its walls are not registered. ClearData empties child nodes but keeps them for the next
 * build.
 */
#include "game/map/MapController.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/app/TransformUtil.h"
#include "game/collision/WallCollision.h"
#include "game/map/LergeFloor.h"
#include "game/map/MapDataManager.h"
#include "game/map/MapFloor.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"
#include "game/map/MapWall.h"

namespace heist {

GameObject* MapController::BuildMapRoot(Engine& engine, Transform* parent, const GameObject* lerge_floor_template) {
  GameObject* root = engine.CreateGameObject("MapController", parent);
  root->AddComponent<MapController>();
  root->AddComponent<MapDataManager>();
  Transform* t = &root->transform();
  engine.CreateGameObject("MapFloor", t)->AddComponent<MapFloor>();
  engine.CreateGameObject("MapWall", t)->AddComponent<MapWall>();
  // Declared outside the if so that the asset stays held until Instantiate has copied its
  // template.
  AssetPtr loaded;
  if (!lerge_floor_template) {
    loaded = AssetLoader::Of(engine).LoadNow(kLergeFloorPath);
    if (auto* tpl = loaded ? loaded->As<TemplateAsset>() : nullptr) lerge_floor_template = tpl->gameObject();
  }
  if (lerge_floor_template) {
    GameObject* floor = engine.Instantiate(*lerge_floor_template, t);
    // The floor is looked up by this name and by its component, so both are ensured whatever the
    // template contains.
    floor->SetName("LergeFloor");
    if (!floor->GetComponent<LergeFloor>()) floor->AddComponent<LergeFloor>();
  } else {
    engine.CreateGameObject("LergeFloor", t)->AddComponent<LergeFloor>();
  }
  engine.CreateGameObject("MapGimmick", t)->AddComponent<MapGimmick>();
  engine.CreateGameObject("MapObject", t)->AddComponent<MapObject>();
  return root;
}

bool MapController::CreateMap(const std::string& stage_id) {
  mapname = stage_id;
  WallCollision* wall = game_stage_config ? game_stage_config->wall_collision.get() : nullptr;
  auto* data = GetComponent<MapDataManager>();
  if (!data || !data->CreateData(mapname, accesskey, kMapDataGroup)) {
    // The grid may still hold an earlier stage, which must not pass for this one.
    if (wall) wall->wallBlock2D.Clear();
    return false;
  }
  if (wall) SetupWallCollision(wall);
  return true;
}

void MapController::SetupWallCollision(WallCollision* wallCollision) {
  auto* data = GetComponent<MapDataManager>();
  if (!wallCollision || !data || !data->current_floor_data) return;
  if (Transform* walls = transform()->Find("MapWall")) {
    NodeChecker::run(walls, -1, [&](Transform* node, Transform*, int) {
      std::vector<BoxCollider*> colliders;
      node->gameObject().GetComponents(colliders);
      // Group 0 is also the group the turret tests its shots against.
      for (BoxCollider* col : colliders) wallCollision->AddCollider(col, true, 0);
      return true;
    });
  }
  const MapDataManager::FLOORDATA& floor = *data->current_floor_data;
  wallCollision->wallBlock2D.Create(floor.w, floor.h);
  for (int iy = 0; iy < floor.h; ++iy)
    for (int ix = 0; ix < floor.w; ++ix)
      if (floor.At(ix, iy) == 0) wallCollision->wallBlock2D.Set(ix, iy, true);
  // Cell (3, 2) stands at x 3, z -2: rows run towards negative z, hence the factor -1, and cells
  // are centred on whole numbers, hence the half-cell offset.
  wallCollision->block_offset = glm::vec3(0.5f, 0.0f, 0.5f);
  wallCollision->block_scale = glm::vec3(1.0f, 1.0f, -1.0f);
}

void MapController::ClearData() {
  for (const char* child : {"MapFloor", "MapWall"})
    if (Transform* node = transform()->Find(child)) TransformUtil::ClearChild(node);
  if (auto* gimmick = FindComponent<MapGimmick>("MapGimmick")) gimmick->ClearData();
  if (auto* objects = FindComponent<MapObject>("MapObject")) objects->ClearData();
}

}  // namespace heist
