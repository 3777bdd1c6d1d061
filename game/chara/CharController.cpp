/*
 * Builds and drives the player and guard controllers under one hub node. BuildHub creates both
 * children before it adds the hub component, so that Awake can find them by name and keep pointers
 * to them. The stage's later calls go through those pointers, and a controller that was not found
 * is skipped.
 */
#include "game/chara/CharController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/chara/NPCController.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"

namespace heist {

const FieldList& CharController::Fields() {
  static const FieldList fields(&CharController::topview_camera, &CharController::game_stage_config);
  return fields;
}

CharController* CharController::BuildHub(Engine& engine, GameObject& hub) {
  GameObject* pc = engine.CreateGameObject("PCController", &hub.transform());
  pc->AddComponent<RelativePosMoveInput>();
  pc->AddComponent<TargetCenterMoveInput>();
  pc->AddComponent<VJoyStickMoveInput>();
  // After the inputs, so that its wake-up finds and enables one.
  pc->AddComponent<PCController>();
  engine.CreateGameObject("NPCController", &hub.transform())->AddComponent<NPCController>();
  return hub.AddComponent<CharController>();
}

void CharController::Awake() {
  // These names must match the ones BuildHub gives the children.
  pc_controller = FindComponent<PCController>("PCController");
  npc_controller = FindComponent<NPCController>("NPCController");
}

void CharController::SetStartState() {
  if (pc_controller) pc_controller->SetStartState();
  if (npc_controller) npc_controller->SetStartState();
}

void CharController::SetupPlayerCharacter(const glm::vec3& start_pos) {
  if (pc_controller) pc_controller->Setup(start_pos);
}

// Gives null while the controller or its model is absent, so callers must check before use.
Transform* CharController::GetPlayerCharacter() const {
  if (!pc_controller || !pc_controller->character.model) return nullptr;
  return &pc_controller->character.model->transform();
}

}  // namespace heist
