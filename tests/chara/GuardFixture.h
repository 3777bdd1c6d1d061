#pragma once
// Guards on an open wall grid, built through the guard controller from
// templates made here: a guard with an animator that takes every death
// parameter and a "mofu_head", a cone with its "left", "center" and
// "right" pieces, a "!" mark with an animator and a shadow. Layout nodes
// (with their patrol points) sit under an "Npc" group, as a stage layout
// holds them. The player stands far away unless a test moves it.
#include "CharaFixture.h"

#include "game/app/GameStageConfig.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/NpcLogic.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace heist {

class GuardFixture : public CharaFixture {
 protected:
  static constexpr glm::vec3 kFar{1000.0f, 0.0f, 1000.0f};

  GuardFixture() {
    NpcAI::b_dbg_shearch_off = false;
    NpcLogic::enemy_speed = 1.0f;
    NpcLogic::slow_mode = false;
    Walls(40, 40);
    config = engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    npc = engine.CreateGameObject("NPCController")->AddComponent<NPCController>();
    npc->game_stage_config = config;
    group = engine.CreateGameObject("Npc");

    guard_src = engine.CreateDetached("npc_0001");
    GameObject* body = engine.CreateGameObject("body", &guard_src->transform());
    body->AddComponent<Animator>()->SetController(Controller(
        {"speed", "moving", "in", "death_weight", "death_turret", "death_hole", "death_toge", "test"}));
    engine.CreateGameObject("mofu_head", &body->transform());
    cone_src = engine.CreateDetached("eff_search2");
    for (const char* piece : {"left", "center", "right"}) engine.CreateGameObject(piece, &cone_src->transform());
    mark_src = engine.CreateDetached("exmark");
    mark_src->AddComponent<Animator>()->SetController(Controller({"on"}));
    shadow_src = engine.CreateDetached("shadow");

    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->src_eff_search = cone_src.get();
    npc->src_eff_exmark = mark_src.get();
    npc->src_eff_shadow = shadow_src.get();
  }
  ~GuardFixture() override {
    NpcAI::b_dbg_shearch_off = false;
    NpcLogic::enemy_speed = 1.0f;
    NpcLogic::slow_mode = false;
  }

  // A layout node at pos turned by yaw degrees, with children at these
  // world positions (patrol points unless named as treasures).
  Transform* Node(glm::vec3 pos, float yaw, const std::vector<std::pair<std::string, glm::vec3>>& children = {},
                  glm::vec3 scale = glm::vec3(1.0f)) {
    GameObject* node = engine.CreateGameObject("npc_" + std::to_string(group->transform().childCount()),
                                               &group->transform());
    node->transform().SetPosition(pos);
    node->transform().SetRotation(BasicCharacter::Yaw(yaw));
    node->transform().SetLocalScale(scale);
    for (const auto& [name, at] : children)
      engine.CreateGameObject(name, &node->transform())->transform().SetPosition(at);
    return &node->transform();
  }
  static std::vector<std::pair<std::string, glm::vec3>> Points(const std::vector<glm::vec3>& at) {
    std::vector<std::pair<std::string, glm::vec3>> out;
    for (size_t i = 0; i < at.size(); ++i) out.emplace_back("p_0" + std::to_string(i), at[i]);
    return out;
  }

  NpcAI* Add(Transform* node) {
    int32_t id = npc->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, [this](int32_t i) { dead.push_back(i); });
    EXPECT_GE(id, 0);
    return id < 0 ? nullptr : npc->npcList[static_cast<size_t>(id)];
  }

  // A guard that has started and stands in RUN facing its node's way.
  NpcAI* Running(Transform* node) {
    NpcAI* ai = Add(node);
    ai->SetStartState();
    Step();
    Transform& m = Model(*ai);
    m.SetRotation(node->rotation());
    ai->character.next_rotation = node->rotation();
    ai->search_scales = {1.0f, 1.0f, 1.0f};
    return ai;
  }

  // One game step in the game's order: every guard, then the sight checks
  // and the touch test against the player.
  bool Step(glm::vec3 pc = kFar) {
    npc->UpdateOne();
    return npc->NpcChase(pc);
  }

  static Transform& Model(NpcAI& ai) { return ai.character.model->transform(); }
  static glm::vec3 Pos(NpcAI& ai) { return Model(ai).position(); }
  static float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }
  static Animator& Anim(NpcAI& ai) { return *ai.character.anim; }
  static bool MarkOn(NpcAI& ai) { return ai.eff_exmark->GetComponent<Animator>()->GetBool("on"); }

  GameStageConfig* config = nullptr;
  NPCController* npc = nullptr;
  GameObject* group = nullptr;
  std::unique_ptr<GameObject> guard_src, cone_src, mark_src, shadow_src;
  std::vector<int32_t> dead;
};

}  // namespace heist
