/*
 * Builds a stage's guards and drives them as a group. Setup has to run before AddNPC, which looks
 * its templates up in src_obj_map. A new guard goes to the end of npcList, and its index there is
 * the id that the dead callback and FirstInReach report. The group calls walk that list in order.
 * ClearData empties both the list and the template map, so Setup is needed again before another
 * guard can be added.
 */
#include "game/chara/NPCController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"

#include <glm/geometric.hpp>

namespace heist {

namespace {

// The template, or none; a missing guard template is said once per stage
// set-up, a missing graphic only leaves that graphic out.
const GameObject* Template(const char* key, const char* group, bool required) {
  // The chain stops at the first null, so an absent SystemCore object or ResourceManager gives the
  // same null, and the same log line when required, as an unknown key.
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  ResourceManager* manager = core ? core->GetComponent<ResourceManager>() : nullptr;
  const GameObject* t = manager ? manager->GetTemplate(key, group) : nullptr;
  if (!t && required)
    Log::Error("NPCController: template \"{}\" of group \"{}\" is not in the loaded resources", key, group);
  return t;
}

}  // namespace

const FieldList& NPCController::Fields() {
  static const FieldList fields;
  return fields;
}

void NPCController::Setup(GameStageConfig* _game_stage_config) {
  game_stage_config = _game_stage_config;
  npcList.clear();
  // A null template is stored as well, which is why AddNPC tests the stored pointer and not just
  // whether the type is in the map.
  src_obj_map[NPC_TYPE_ID::NPC_0001] = Template("0001", "npc", true);
  src_eff_search = Template("search2", "eff", false);
  src_eff_exmark = Template("exmark", "eff", false);
  src_eff_shadow = Template("shadow", "eff", false);
}

// The copy takes the node's position and rotation but becomes a child of this controller, where
// ClearData clears it. A null src passes through as null, so a guard without that graphic simply
// holds a null pointer.
GameObject* NPCController::Place(const GameObject* src, Transform* node) {
  if (!src) return nullptr;
  return engine().Instantiate(*src, node->position(), node->rotation(), transform());
}

int32_t NPCController::AddNPC(Transform* target_transform, NPC_TYPE_ID npc_type_id,
                              const std::function<void(int32_t)>& dead_callback) {
  auto src = src_obj_map.find(npc_type_id);
  if (!target_transform || src == src_obj_map.end() || !src->second) {
    Log::Error("NPCController: no guard template of type {} for node \"{}\"; the guard is left out",
               static_cast<int>(npc_type_id), target_transform ? target_transform->gameObject().name() : "");
    return -1;
  }
  GameObject* model = Place(src->second, target_transform);
  // A template without the brain gets one, so a plain model still patrols.
  NpcAI* ai = model->GetComponent<NpcAI>();
  if (!ai) ai = model->AddComponent<NpcAI>();
  ai->target_transform = target_transform;
  ai->character.model = model;
  ai->character.shadow = Place(src_eff_shadow, target_transform);
  // All of this is set before Init: the standing patrol saves next_rotation there as its base
  // facing, and the model, shadow and effects are hidden there.
  ai->character.next_pos = target_transform->position();
  ai->character.next_rotation = target_transform->rotation();
  ai->character.next_scl = target_transform->localScale();
  ai->eff_search = Place(src_eff_search, target_transform);
  ai->eff_exmark = Place(src_eff_exmark, target_transform);
  // The mark faces the camera.
  if (ai->eff_exmark) ai->eff_exmark->transform().SetRotation(BasicCharacter::Yaw(180.0f));
  // Taken before push_back, so the count equals the index the guard is about to get: with two
  // guards listed, the new id is 2. Dead guards stay in the list, so ids do not shift during a
  // stage.
  const int32_t id = GetTotalCount();
  ai->Init();
  // With no callback given, the guard keeps its default one, which does nothing.
  if (dead_callback) ai->dead_callback = [dead_callback, id] { dead_callback(id); };
  npcList.push_back(ai);
  return id;
}

void NPCController::SetStartState() {
  for (NpcAI* ai : npcList) ai->SetStartState();
}

void NPCController::UpdateOne() {
  for (NpcAI* ai : npcList) ai->UpdateOne();
}

// Measures from the model's position, not from the requested next_pos. A guard at the top of its
// hop, 2 units straight above the player, is beyond 1.5 and does not catch them.
bool NPCController::InReach(const NpcAI& ai, const glm::vec3& pc_pos) {
  return ai.character.model && glm::distance(ai.character.model->transform().position(), pc_pos) < kTouchDistance;
}

// The touch test does not depend on sight: a guard walking into the player
// from behind catches them too.
bool NPCController::NpcChase(const glm::vec3& pc_pos) {
  const bool chase = game_stage_config && game_stage_config->chase_enable;
  // The flag is shared by all guards and must be set before the loop, because CheckLook reads it.
  // With chasing off, a guard in mid-chase fails its look and starts walking back.
  NpcAI::b_dbg_shearch_off = !chase;
  bool caught = false;
  for (NpcAI* ai : npcList) {
    if (ai->State() != NpcAI::STATE::RUN) continue;
    // Once one guard has caught the player only the distance test is skipped; CheckLook still runs
    // for the others, so their modes stay current.
    caught = caught || InReach(*ai, pc_pos);
    ai->CheckLook(pc_pos);
  }
  return chase && caught;
}

int32_t NPCController::FirstInReach(const glm::vec3& pc_pos) const {
  for (size_t i = 0; i < npcList.size(); ++i)
    if (npcList[i]->State() == NpcAI::STATE::RUN && InReach(*npcList[i], pc_pos)) return static_cast<int32_t>(i);
  return -1;
}

int32_t NPCController::GetDeadCount() const {
  int32_t n = 0;
  for (const NpcAI* ai : npcList)
    if (ai->State() == NpcAI::STATE::DIE) ++n;
  return n;
}

// A guard already dying keeps its first death.
void NPCController::AllKill() {
  for (NpcAI* ai : npcList)
    if (ai->State() != NpcAI::STATE::DIE) ai->Die(NpcAI::DIE_REACTION::STOP);
}

void NPCController::InitStartAnim() {
  for (NpcAI* ai : npcList) ai->character.b_update = false;
}

void NPCController::EndStartAnim() {
  for (NpcAI* ai : npcList) ai->character.b_update = true;
}

void NPCController::SearchMarkOff() {
  for (NpcAI* ai : npcList)
    if (ai->character.model && ai->character.model->activeSelf() && ai->eff_search) ai->eff_search->SetActive(false);
}

void NPCController::LookCamera(bool b) {
  // 30 delays the head turn by that many frames, and -1 switches it off; LateUpdate does the
  // counting.
  for (NpcAI* ai : npcList)
    if (ai->character.model && ai->character.model->activeSelf()) ai->i_look_camera = b ? 30 : -1;
}

void NPCController::ClearData() {
  // npcList holds plain pointers into these children, so it has to be emptied along with them.
  TransformUtil::ClearChild(transform());
  npcList.clear();
  src_obj_map.clear();
  game_stage_config = nullptr;
}

}  // namespace heist
