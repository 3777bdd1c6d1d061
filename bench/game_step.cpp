// Times one full game step of the characters on the heaviest packaged
// stage: XX03, with four guards and four patrol points (X012 has three of
// each; every other stage two guards or fewer). One step is the player's
// (walking into a wall, eight push-out rays), every guard's (patrol, body
// push-out, three cone rays) and the sight checks with the touch test, in
// the game's order. Goal: 25 us or less in Release.
//
// BM_GameStepPatrol: the player out of sight, the guards patrolling.
// BM_GameStepChase: the player standing where a guard sees it; a caught
// player is put back so the guard keeps seeing and chasing.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceManager.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/develop/GameComponents.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "tests/support/StageRig.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace heist {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Stage {
 public:
  bool Build(const std::string& id) {
    rig.emplace(engine, true);
    if (!rig->missing.empty()) return false;
    config = rig->config;
    pc = rig->pc;
    npc = rig->npc;
    if (!rig->CreateMap(id)) return false;
    engine.Frame(kDt);
    pc->Setup(rig->map->GetComponent<MapDataManager>()->StartPos());
    pc->SetStartState();
    npc->Setup(config);
    AssetPtr layout_asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
    const TemplateAsset* t = layout_asset ? layout_asset->As<TemplateAsset>() : nullptr;
    if (!t || !t->gameObject() || !pc->character.model) return false;
    GameObject* layout = engine.Instantiate(*t->gameObject());
    layout->SetActive(false);
    Transform* group = NodeChecker::FindByName(&layout->transform(), 1, "Npc");
    if (!group) return false;
    NodeChecker::run_children(group, [this](Transform* node) {
      npc->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, nullptr);
      return true;
    });
    npc->SetStartState();
    return npc->GetTotalCount() > 0;
  }

  glm::vec3 PlayerPos() const { return pc->character.model->transform().position(); }
  void PutPlayer(const glm::vec3& p) {
    pc->character.model->transform().SetPosition(p);
    pc->character.next_pos = p;
  }
  bool Step() {
    pc->UpdateOne();
    npc->UpdateOne();
    return npc->NpcChase(PlayerPos());
  }

  Engine engine;
  std::optional<StageRig> rig;
  GameStageConfig* config = nullptr;
  PCController* pc = nullptr;
  NPCController* npc = nullptr;
};

void Setup(Stage& stage, benchmark::State& state) {
  Log::SetStderr(false);
  RegisterAllComponents();
  if (!stage.Build("XX03")) return state.SkipWithError("stage XX03 could not be built with its guards");
  stage.engine.input().SetKey(KeyCode::Right, true);
  stage.engine.input().SetKey(KeyCode::Up, true);
  for (int k = 0; k < 120; ++k) stage.Step();  // every guard past its first wait
}

void BM_GameStepPatrol(benchmark::State& state) {
  Stage stage;
  Setup(stage, state);
  if (state.error_occurred()) return;
  for (auto _ : state) benchmark::DoNotOptimize(stage.Step());
  state.SetLabel(std::to_string(stage.npc->GetTotalCount()) + " guards");
  BasicCharacter::share_data = BasicCharacterShareData{};
}

void BM_GameStepChase(benchmark::State& state) {
  Stage stage;
  Setup(stage, state);
  if (state.error_occurred()) return;
  stage.engine.input().SetKey(KeyCode::Right, false);
  stage.engine.input().SetKey(KeyCode::Up, false);
  glm::vec3 spot{0.0f};
  bool found = false;
  for (NpcAI* ai : stage.npc->npcList) {
    Transform& m = ai->character.model->transform();
    glm::vec3 p = m.position() + m.forward() * 3.0f;
    p.y = 0.0f;
    if (!found && ai->SubCheckLook(p, NpcAI::default_search_distance, 90.0f)) {
      spot = p;
      found = true;
    }
  }
  if (!found) return state.SkipWithError("no guard in XX03 sees 3 ahead of itself");
  stage.PutPlayer(spot);
  for (auto _ : state) {
    if (stage.Step()) stage.PutPlayer(spot);
  }
  BasicCharacter::share_data = BasicCharacterShareData{};
}

BENCHMARK(BM_GameStepPatrol)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameStepChase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
