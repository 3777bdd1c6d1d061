#pragma once
// Owns the stage's guards: loads their templates when a map is built,
// makes one guard per layout node it is handed, steps them, runs their
// sight checks and the touch test against the player, counts the living
// and the dead and offers the group operations the stage needs. It lives
// on the object named "NPCController"; the guards' objects are its
// children.
#include "engine/core/Component.h"
#include "game/chara/NpcAI.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace heist {

class GameObject;
class GameStageConfig;
class Transform;

class NPCController : public ComponentOf<NPCController> {
 public:
  static constexpr const char* kTypeName = "NPCController";

  enum class NPC_TYPE_ID : int32_t { NPC_0001 = 0, MAX = 1 };
  // Nearer than this (3D, so a hopping guard is out of reach) a guard
  // catches the player.
  static constexpr float kTouchDistance = 1.5f;

  void Awake() override { npcList.clear(); }
  void Setup(GameStageConfig* _game_stage_config);
  // The guard's id (its index in npcList), or -1 with one log line when the
  // type has no template.
  int32_t AddNPC(Transform* target_transform, NPC_TYPE_ID npc_type_id,
                 const std::function<void(int32_t)>& dead_callback);
  void SetStartState();
  // One game step of every guard, in list order.
  void UpdateOne();
  // The guards' sight checks and the touch test: true when a guard has
  // caught the player and chasing is on for the stage.
  bool NpcChase(const glm::vec3& pc_pos);
  // The id of the first running guard within touch distance, or -1.
  int32_t FirstInReach(const glm::vec3& pc_pos) const;
  int32_t GetTotalCount() const { return static_cast<int32_t>(npcList.size()); }
  int32_t GetDeadCount() const;
  void AllKill();
  void InitStartAnim();
  void EndStartAnim();
  void UpdateStartAnim(float) {}
  void SearchMarkOff();
  void LookCamera(bool b);
  void ClearData();
  static const FieldList& Fields();

  std::vector<NpcAI*> npcList;
  std::map<NPC_TYPE_ID, std::function<NpcAI*()>> create_func_map;
  std::map<NPC_TYPE_ID, const GameObject*> src_obj_map;
  const GameObject* src_eff_search = nullptr;
  const GameObject* src_eff_exmark = nullptr;
  const GameObject* src_eff_shadow = nullptr;
  GameStageConfig* game_stage_config = nullptr;

 private:
  static bool InReach(const NpcAI& ai, const glm::vec3& pc_pos);
  GameObject* Place(const GameObject* src, Transform* node);
};

}  // namespace heist
