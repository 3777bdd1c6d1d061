#pragma once
// A packaged stage with its real maze walls, its guards placed from the
// layout's "Npc" group through the guard controller and the packaged
// templates, and the player at the map's start, as the play view builds
// them. Step() is one game step in the game's order.
#include "CharaFixture.h"
#include "map/PackagedGrids.h"
#include "tests/support/StageRig.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceManager.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <optional>
#include <string>
#include <vector>

namespace heist {

class StageGuardsFixture : public CharaFixture {
 protected:
  // Every packaged stage.
  std::vector<std::string> Stages() { return PackagedStageIds(engine.application().assetRoot()); }

  StageGuardsFixture() {
    NpcAI::b_dbg_shearch_off = false;
    NpcLogic::enemy_speed = 1.0f;
    rig.emplace(engine, true);
    for (const std::string& path : rig->missing) ADD_FAILURE() << path;
    manager = rig->manager;
    config = rig->config;
    map = rig->map;
    pc = rig->pc;
    npc = rig->npc;
  }
  ~StageGuardsFixture() override {
    NpcAI::b_dbg_shearch_off = false;
    NpcLogic::enemy_speed = 1.0f;
  }

  // The stage with its guards started; false when it cannot be built.
  bool Build(const std::string& id) {
    npc->ClearData();
    pc->ClearData();
    if (layout) engine.DestroyAndDetach(layout);
    layout = nullptr;
    if (!rig->CreateMap(id)) return false;
    start = map->GetComponent<MapDataManager>()->StartPos();
    engine.Frame(1.0f / 60.0f);
    pc->Setup(start);
    pc->SetStartState();

    npc->Setup(config);
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    EXPECT_TRUE(t && t->gameObject()) << id;
    if (!t || !t->gameObject()) return false;
    layout = engine.Instantiate(*t->gameObject());
    layout->SetActive(false);
    if (Transform* group = NodeChecker::FindByName(&layout->transform(), 1, "Npc"))
      NodeChecker::run_children(group, [this](Transform* node) {
        npc->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, nullptr);
        return true;
      });
    npc->SetStartState();
    return pc->character.model != nullptr;
  }

  glm::vec3 PlayerPos() const { return pc->character.model->transform().position(); }

  // One game step: the player, every guard, then the sight checks and the
  // touch test. True on a catch.
  bool Step() {
    pc->UpdateOne();
    npc->UpdateOne();
    return npc->NpcChase(PlayerPos());
  }

  std::optional<StageRig> rig;
  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  MapController* map = nullptr;
  PCController* pc = nullptr;
  NPCController* npc = nullptr;
  GameObject* layout = nullptr;
  glm::vec3 start{0.0f};
};

}  // namespace heist
