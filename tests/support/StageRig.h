#pragma once
// The play view's set-up for a packaged stage, shared by the stage tests and
// the game-step benchmark: the packaged templates in the resource table as
// the start-up list leaves them, the map root, the player with its three
// move inputs and, with guards, the guard controller. The test or the
// benchmark places the player and the guards itself.
#include "engine/assets/AssetLoader.h"
#include "engine/core/Engine.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/NPCController.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/collision/WallCollision.h"
#include "game/map/MapController.h"

#include <string>
#include <vector>

namespace heist {

class StageRig {
 public:
  // Builds everything before the first stage; `missing` lists the packaged
  // files that did not load, so the caller reports them its own way.
  StageRig(Engine& engine, bool guards) {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    // The last column marks what only the guards use.
    const char* const assets[][4] = {
        {"mapdata/0001", "0001", "mapdata", ""},           {"mapparts/ground_01", "g0001", "mapparts_0001", ""},
        {"mapparts/wall_00", "w0000", "mapparts_0001", ""}, {"mapparts/wall_01", "w0001", "mapparts_0001", ""},
        {"mapparts/wall_02", "w0002", "mapparts_0001", ""}, {"mapparts/wall_03", "w0003", "mapparts_0001", ""},
        {"mapparts/wall_04", "w0004", "mapparts_0001", ""}, {"char/char_00", "c0001", "char", ""},
        {"char/npc_0001", "0001", "npc", "guard"},          {"char/eff_search2", "search2", "eff", "guard"},
        {"char/CircleShadow", "shadow", "eff", ""},         {"char/exmark", "exmark", "eff", ""}};
    for (const auto& a : assets) {
      if (!guards && a[3][0] != '\0') continue;
      RESOURCE* r = manager->AddEntry(a[1], a[2]);
      r->asset = AssetLoader::Of(engine).LoadNow(a[0]);
      r->state = RESOURCE::STATE::SUCCESS;
      if (!r->asset) missing.push_back(a[0]);
    }
    config = engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    map = MapController::BuildMapRoot(engine)->GetComponent<MapController>();
    map->Setup(config);
    GameObject* obj = engine.CreateGameObject("PCController");
    obj->AddComponent<RelativePosMoveInput>();
    obj->AddComponent<TargetCenterMoveInput>();
    obj->AddComponent<VJoyStickMoveInput>();
    pc = obj->AddComponent<PCController>();
    if (guards) npc = engine.CreateGameObject("NPCController")->AddComponent<NPCController>();
    engine.Frame(1.0f / 60.0f);  // the configuration starts: the play mode
  }

  // Replaces the map and its walls with stage `id`'s and points the bodies
  // at those walls; false when the map cannot be built.
  bool CreateMap(const std::string& id) {
    map->ClearData();
    config->wall_collision->data_list.clear();
    config->wall_collision->wallBlock2D.Clear();
    if (!map->CreateMap(id)) return false;
    BasicCharacter::share_data.wallCollision = config->wall_collision.get();
    return true;
  }

  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  MapController* map = nullptr;
  PCController* pc = nullptr;
  NPCController* npc = nullptr;
  std::vector<std::string> missing;
};

}  // namespace heist
