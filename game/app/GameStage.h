#pragma once
// The referee of one stage: sets the stage up from its maze and layout,
// checks every game step what the player and the guards set off or stand
// in, decides clear and failure, and turns named program effects from
// traps, effects and items into sounds. It sits on the application root
// beside the stage configuration, the remote settings and the sound
// manager, and the application flow drives it.
#include "engine/core/Component.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "game/chara/NpcAIInterrupt.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace heist {

class BirdViewCamera;
class CharController;
class FrontScreen;
class FrontUI;
class Effect2D;
class GameObject;
class GameStageConfig;
class MapController;
class NPCController;
class NpcAI;
class PCController;
class ScreenEffect;
class SimpleUIBase;
class SettingData;
class SoundManager;
class StageInfo;
class TopViewCamera;
class Transform;

class GameStage : public ComponentOf<GameStage> {
 public:
  static constexpr const char* kTypeName = "GameStage";
  using OBJ_TYPE = MapObject::OBJ_TYPE;
  using GIMMICK_TYPE = MapGimmick::GIMMICK_TYPE;

  // A pusher carries a guard this far per step (8 units a second) for this
  // many steps, drawing it towards the pusher's centre line by at most
  // kPushPull a step.
  static constexpr float kPushStep = 0.13333334f;
  static constexpr int32_t kPushSteps = 10;
  static constexpr float kPushPull = 0.1f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void InitStageStart();
  void InitMap();
  bool IsReady();
  void InitStageEnd();
  void SetStartState();
  void Run();
  bool IsEndStage() const { return end_cnt == 0; }
  void ClearData();
  void CheckGimmick();
  void CompleteStage();
  void FailStage();
  void ActionMapObject(OBJ_TYPE obj_type, int val);
  void TriggerGimmick(GIMMICK_TYPE gimmick_type);
  void OnNpcDead(int npc_id);
  void CallbackPlayProgramEffect(const std::string& pe_name);

  // The interrupt a pusher `pusher` gives a guard it carries.
  static NpcAIInterrupt PushInterrupt(const GameObject& pusher);

  bool b_finish = false;
  int32_t end_cnt = -1;
  std::vector<bool> key_list;
  std::vector<bool> treasure_list;
  std::map<int, std::vector<int>> npc_treasure_map;
  int32_t gameover_count = 0;
  SoundManager* soundManager = nullptr;

 private:
  // How the stage ended, for the clear/failure exclusion when no front
  // screen is there to tell.
  enum class END : int32_t { NONE = 0, COMPLETE = 1, FAIL = 2 };

  void Bind();
  bool Paused();
  void PlaceNode(Transform* node, const std::string& name, const std::string& parent_name);
  void PlaceGuard(Transform* node);
  int AddTreasure(Transform* node);
  void CheckGuards();
  void ReactGuard(NpcAI& ai, const MapGimmick::REACTION_RESULT& result);
  void PlayEffect(const std::string& pe_name);
  bool FailScreenUp();
  bool CompleteScreenUp();
  int NextStageAdCount() const;
  void Progression(GameAnalyticsHelper::Status status, const std::string& third) const;
  void Vibrate(float time, int ios_id);
  glm::vec3 PlayerPos() const;

  GameStageConfig* config_ = nullptr;
  SettingData* settings_ = nullptr;
  StageInfo* stage_info_ = nullptr;
  MapController* map_ = nullptr;
  MapObject* map_object_ = nullptr;
  MapGimmick* map_gimmick_ = nullptr;
  CharController* char_ = nullptr;
  PCController* pc_ = nullptr;
  NPCController* npc_ = nullptr;
  FrontScreen* front_screen_ = nullptr;
  FrontUI* front_ui_ = nullptr;
  TopViewCamera* top_camera_ = nullptr;
  BirdViewCamera* bird_camera_ = nullptr;
  ScreenEffect* screen_effect_ = nullptr;
  Effect2D* effect2d_ = nullptr;
  SimpleUIBase* debug_menu_ = nullptr;
  glm::vec3 start_pos_{0.0f};
  glm::vec3 center_pos_{0.0f};
  END end_ = END::NONE;
  bool bound_ = false;
};

}  // namespace heist
