#pragma once
// The stage's character hub: finds the player and guard controllers on its
// children "PCController" and "NPCController" and forwards the stage's
// calls to them. A missing child leaves that side out.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace heist {

class Camera;
class Engine;
class GameObject;
class GameStageConfig;
class NPCController;
class PCController;
class Transform;

class CharController : public ComponentOf<CharController> {
 public:
  static constexpr const char* kTypeName = "CharController";

  // Fills `hub` with the player controller (its three move inputs first)
  // and the guard controller as the children this hub finds, then the hub
  // itself.
  static CharController* BuildHub(Engine& engine, GameObject& hub);

  void Awake() override;
  void Setup(GameStageConfig* _game_stage_config) { game_stage_config = _game_stage_config; }
  void SetStartState();
  void SetupPlayerCharacter(const glm::vec3& start_pos);
  // The player's model, or none before it exists.
  Transform* GetPlayerCharacter() const;
  static const FieldList& Fields();

  Camera* topview_camera = nullptr;
  PCController* pc_controller = nullptr;
  NPCController* npc_controller = nullptr;
  GameStageConfig* game_stage_config = nullptr;
};

}  // namespace heist
