/*
 * Takes one stage from set-up to its result. InitStageStart looks up the scene's components,
 * builds the maze and starts the layout load; once IsReady answers true, InitStageEnd walks the
 * layout nodes and numbers the keys and treasures by their place in key_list and treasure_list.
 * Run then tests traps and guards at each step, while pickups and guard deaths come back through
 * callbacks carrying those numbers. CompleteStage and FailStage shut each other out and set
 * b_finish, which stops Run, and ClearData empties the stage for the next one.
 */
#include "game/app/GameStage.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/analytics/VibrationHelper.h"
#include "game/app/GameStageConfig.h"
#include "game/app/SettingData.h"
#include "game/app/StageInfo.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/effect/Effect2D.h"
#include "game/effect/EffectEvent.h"
#include "game/effect/ScreenEffect.h"
#include "game/gimmick/Gimmick.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/SimpleUIBase.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <utility>

namespace heist {

namespace {

using TYPE = MapGimmick::GIMMICK_TYPE;
using Status = GameAnalyticsHelper::Status;

// Layout groups whose placement nodes are plain gimmicks (doors are numbered
// apart, with their keys).
const std::map<std::string, TYPE, std::less<>>& GimmickGroups() {
  static const std::map<std::string, TYPE, std::less<>> groups = {
      {"Hole", TYPE::TYPE_HOLE},   {"Heavy", TYPE::TYPE_HEAVY}, {"Anim", TYPE::TYPE_ANIM},
      {"Spike", TYPE::TYPE_SPIKE}, {"Laser", TYPE::TYPE_LASER}, {"Turret", TYPE::TYPE_TURRET},
      {"Move", TYPE::TYPE_MOVE},   {"Goal", TYPE::TYPE_GOAL}};
  return groups;
}

bool IsCarriedTreasure(const std::string& name) {
  const std::string head = MapGimmick::FirstPart(name, '-');
  return head == "tr_01" || head == "tr_02" || head == "tr_03" || head == "tr_04";
}

// The sound each program effect name stands for; other names are silent.
using SoundCall = void (SoundManager::*)();
const std::map<std::string, SoundCall, std::less<>>& EffectSounds() {
  static const std::map<std::string, SoundCall, std::less<>> sounds = {{"mofu", &SoundManager::PlayDeadEnemy},
                                                                       {"foot", &SoundManager::PlayFootSE},
                                                                       {"press", &SoundManager::PlayGimmickPress},
                                                                       {"item_get", &SoundManager::PlayItemGet},
                                                                       {"warning", &SoundManager::PlayWarning},
                                                                       {"biribiri", &SoundManager::PlayBiriBiri},
                                                                       {"waw", &SoundManager::PlayWaw}};
  return sounds;
}

// These callbacks are static and hold a lambda with a raw pointer to the stage. Two of them get an
// empty function that can still be called, while the one in EffectEvent becomes null.
void ResetSharedEffectCallbacks() {
  Gimmick::CallbackPlayProgramEffect = [](const std::string&) {};
  EffectEvent::CallbackPlayProgramEffect = nullptr;
  MapObject::CallbackPlayProgramEffect = [](const std::string&) {};
}

}  // namespace

void GameStage::Start() {
  soundManager = GetComponent<SoundManager>();
  // One lambda is copied into all three classes, so traps, effect events and map items end in the
  // same member function. It captures this, so it must be replaced before the stage goes away;
  // OnDestroy does that.
  auto play = [this](const std::string& name) { CallbackPlayProgramEffect(name); };
  Gimmick::CallbackPlayProgramEffect = play;
  EffectEvent::CallbackPlayProgramEffect = play;
  MapObject::CallbackPlayProgramEffect = play;
  Bind();
}

// The shared callbacks would otherwise call into a destroyed stage.
void GameStage::OnDestroy() { ResetSharedEffectCallbacks(); }

void GameStage::Update() {
  // The pause state is worked out once per frame and copied to the two static flags, so characters
  // and input agree within a frame.
  const bool pause = Paused();
  BasicCharacter::share_data.isPause = pause;
  MoveInput::isPause = pause;
}

bool GameStage::Paused() {
  if (config_ && config_->is_pause) return true;
  if (front_screen_ && front_screen_->IsActiveScreen()) return true;
  // The developer menu (the screen on "DebugMenu") holds play while its
  // panel is open.
  if (debug_menu_ && debug_menu_->gameObject()->activeInHierarchy())
    if (Image* panel = debug_menu_->GetImage("MainPanel"); panel && panel->gameObject()->activeInHierarchy())
      return true;
  return false;
}

// Scene objects may join after this component starts (the map root, the
// screens), so every stage start looks them up again.
void GameStage::Bind() {
  config_ = GetComponent<GameStageConfig>();
  settings_ = GetComponent<SettingData>();
  if (!soundManager) soundManager = GetComponent<SoundManager>();
  stage_info_ = engine().FindComponent<StageInfo>("StageInfo");
  map_ = engine().FindComponent<MapController>("MapController");
  map_object_ = engine().FindComponent<MapObject>("MapObject");
  map_gimmick_ = engine().FindComponent<MapGimmick>("MapGimmick");
  char_ = engine().FindComponent<CharController>("CharController");
  pc_ = engine().FindComponent<PCController>("PCController");
  npc_ = engine().FindComponent<NPCController>("NPCController");
  front_screen_ = engine().FindComponent<FrontScreen>("FrontScreen");
  front_ui_ = engine().FindComponent<FrontUI>("FrontUI");
  top_camera_ = engine().FindComponent<TopViewCamera>("TopViewCamera");
  bird_camera_ = engine().FindComponent<BirdViewCamera>("BirdViewCamera");
  screen_effect_ = engine().FindComponent<ScreenEffect>("ScreenEffect");
  effect2d_ = engine().FindComponent<Effect2D>("Effect2D");
  debug_menu_ = engine().FindComponent<SimpleUIBase>("DebugMenu");
  // Bind runs again at each stage start, so bound_ keeps the report to the first lookup. With both
  // screens absent the text reads "FrontScreen" and "FrontUI"; with one absent it holds that name
  // alone.
  if (!bound_) {
    bound_ = true;
    std::string missing;
    if (!front_screen_) missing = "\"FrontScreen\"";
    if (!front_ui_) missing += missing.empty() ? "\"FrontUI\"" : " and \"FrontUI\"";
    if (!missing.empty()) Log::Info("GameStage: no {} on the scene; the stage runs without them", missing);
    if (!config_) Log::Error("GameStage: no GameStageConfig beside the stage; stages cannot be built");
  }
}

void GameStage::InitStageStart() {
  Bind();
  // A negative end_cnt means play is running and Run does its checks. A positive value is counted
  // down by one per call, so 3 goes to 2, 1, 0 while b_finish is false, and IsEndStage is true at
  // exactly 0.
  end_cnt = -1;
  b_finish = false;
  end_ = END::NONE;
  if (!config_) return;
  // The debug identifier replaces stage_id before both the maze and the layout are requested, so
  // the two belong to the same stage. stage_index keeps its value, so progress is still counted
  // under the old index.
  if (!config_->debug_stage_id.empty()) config_->stage_id = config_->debug_stage_id;
  InitMap();
  if (stage_info_) {
    if (config_->stage_load)
      stage_info_->LoadInfo(config_->stage_id);
    else
      stage_info_->ClearData();
  }
  if (top_camera_) top_camera_->StartZoom(TopViewCamera::ZoomNear, TopViewCamera::ZoomNear, 0);
  if (screen_effect_) screen_effect_->DisableAll();
  // IsFirstPlayStage records the stage as last played, so it runs once.
  const bool first = config_->IsFirstPlayStage();
  Progression(Status::Start, first ? "NEW" : "RETRY");
}

// Needs a non-null config_, which InitStageStart checks before calling. The wall list is emptied
// before the maze is built, and the characters share a raw pointer to the object that the
// configuration owns.
void GameStage::InitMap() {
  WallCollision* walls = config_->wall_collision.get();
  walls->data_list.clear();
  BasicCharacter::share_data.wallCollision = walls;
  if (npc_) npc_->Setup(config_);
  if (map_) {
    map_->Setup(config_);
    if (!map_->CreateMap(config_->stage_id))
      Log::Error("GameStage: the maze of stage {} could not be built", config_->stage_id);
    // The positions can be read only after CreateMap, and the player and the top camera below are
    // placed with them. If there is no MapDataManager, both keep the values they had before.
    if (auto* data = map_->GetComponent<MapDataManager>()) {
      start_pos_ = data->StartPos();
      center_pos_ = data->CenterPos();
    }
  }
  if (map_object_) {
    map_object_->Setup([this](OBJ_TYPE t, int32_t v) { ActionMapObject(t, v); });
    map_object_->ClearData();
  }
  if (char_) {
    char_->Setup(config_);
    char_->SetupPlayerCharacter(start_pos_);
  }
  if (map_gimmick_) map_gimmick_->Setup(config_, [this](GIMMICK_TYPE t) { TriggerGimmick(t); });
  // Taken after SetupPlayerCharacter, so that the cameras follow the character set up for this
  // stage. Without a CharController both cameras are given a null target.
  Transform* player = char_ ? char_->GetPlayerCharacter() : nullptr;
  if (top_camera_) {
    top_camera_->SetTarget(player);
    top_camera_->SetAreaSize(TopViewCamera::AreaWidth, TopViewCamera::AreaHeight);
    top_camera_->ResetPos(center_pos_);
  }
  if (bird_camera_) {
    bird_camera_->SetTarget(player);
    bird_camera_->UpdateMove();
  }
}

// With no configuration, loading switched off or no StageInfo there is nothing to wait for, so the
// answer is true at once. Otherwise InitStageEnd has to wait for READY, because it walks the nodes
// of the loaded layout.
bool GameStage::IsReady() {
  if (!config_ || !config_->stage_load || !stage_info_) return true;
  return stage_info_->State() == StageInfo::STATE::READY;
}

void GameStage::InitStageEnd() {
  // The lists must be empty before the walk, since each new door or treasure takes the current
  // list size as its number.
  key_list.clear();
  treasure_list.clear();
  npc_treasure_map.clear();
  if (map_object_) map_object_->pc_character = pc_ ? &pc_->character : nullptr;
  if (stage_info_)
    stage_info_->NodeCheck(
        [this](Transform* node, const std::string& name, const std::string& parent) { PlaceNode(node, name, parent); });
  // Only the keys are put into view here. Treasures follow when their guard dies (OnNpcDead) or
  // when no guard is left (Run).
  if (map_object_) map_object_->StartView(OBJ_TYPE::KEY, -1);
  if (soundManager) soundManager->PlayBgm();
}

// The parent's name decides what a node becomes, and a node under an unknown parent is ignored.
// The camera test does not end the function, so a "CameraCenter" node still goes through the group
// checks.
void GameStage::PlaceNode(Transform* node, const std::string& name, const std::string& parent_name) {
  if (name == "CameraCenter" && top_camera_) top_camera_->Reset(*node);
  if (parent_name == "Npc") {
    PlaceGuard(node);
  } else if (parent_name == "Door") {
    // The size before push_back is the number shared by the door, its key and its slot in
    // key_list. The third door gets 2, so taking key 2 sets key_list[2] and unlocks door 2.
    const int n = static_cast<int>(key_list.size());
    if (map_gimmick_) map_gimmick_->AddGimmick(node, TYPE::TYPE_DOOR, n);
    if (map_object_) map_object_->AddObject(node, OBJ_TYPE::KEY, n);
    key_list.push_back(false);
  } else if (parent_name == "Treasure") {
    AddTreasure(node);
  } else if (auto it = GimmickGroups().find(parent_name); it != GimmickGroups().end()) {
    if (map_gimmick_) map_gimmick_->AddGimmick(node, it->second, -1);
  }
}

void GameStage::PlaceGuard(Transform* node) {
  if (!npc_) return;
  const int id = npc_->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, [this](int32_t i) { OnNpcDead(i); });
  // Collects the numbers of the treasures hanging under this guard's node. With two treasures
  // already placed and two matching children, carried becomes {2, 3}, and OnNpcDead later puts
  // just those into view.
  std::vector<int> carried;
  for (int i = 0; i < node->childCount(); ++i) {
    Transform* child = node->GetChild(i);
    if (IsCarriedTreasure(child->gameObject().name())) carried.push_back(AddTreasure(child));
  }
  // A guard that could not be placed has no id; its treasures stay placed
  // and are shown with the rest when every guard is gone.
  if (id >= 0) npc_treasure_map[id] = std::move(carried);
}

int GameStage::AddTreasure(Transform* node) {
  const int n = static_cast<int>(treasure_list.size());
  if (map_object_) map_object_->AddObject(node, OBJ_TYPE::TREASURE, n);
  // The entry is added even when there is no MapObject, so numbers and list positions stay equal.
  // False means not yet taken.
  treasure_list.push_back(false);
  return n;
}

void GameStage::SetStartState() {
  if (char_) char_->SetStartState();
}

void GameStage::Run() {
  if (b_finish) return;
  if (end_cnt > 0) {
    end_cnt -= 1;
    return;
  }
  if (end_cnt < 0) {
    CheckGimmick();
    // Equal counts also hold for 0 and 0, so a stage without guards puts its treasures into view
    // on the first checked step. The test on state NONE leaves StartView uncalled once no treasure
    // is in that state.
    if (npc_ && map_object_ && npc_->GetTotalCount() == npc_->GetDeadCount() &&
        map_object_->GetCount(OBJ_TYPE::TREASURE, MapItem::STATE::NONE) > 0)
      map_object_->StartView(OBJ_TYPE::TREASURE, -1);
  }
}

glm::vec3 GameStage::PlayerPos() const {
  return pc_ && pc_->character.model ? pc_->character.model->transform().position() : glm::vec3(0.0f);
}

// The order matters: guards meet their traps before NpcChase is asked, so the chase test works on
// what this step did to them. Triggers are tested at the player's next_pos, but traps at the
// position the model has now.
void GameStage::CheckGimmick() {
  if (!map_gimmick_ || !pc_ || !pc_->character.model) return;
  if (map_gimmick_->CheckTrigger(pc_->character.next_pos) && soundManager) soundManager->PlayGimmickButton();
  CheckGuards();
  const glm::vec3 p = PlayerPos();
  const bool caught = npc_ && npc_->NpcChase(p);
  // Both results are computed before no_dead is looked at, so the chase and the trap reactions
  // still run when the player cannot die. Joining the calls into the condition would skip the
  // second whenever the first decides it.
  const bool hit = !map_gimmick_->CheckReaction(p, false).empty();
  if (config_ && !config_->no_dead && (caught || hit)) {
    if (npc_) npc_->SearchMarkOff();
    FailStage();
  }
}

// Relies on CheckGimmick having checked map_gimmick_, which is used here without a test.
void GameStage::CheckGuards() {
  if (!npc_) return;
  for (NpcAI* ai : npc_->npcList) {
    if (!ai || ai->State() != NpcAI::STATE::RUN || !ai->character.model) continue;
    // Traps are tested where the model stands, before it is moved to the next_pos that GetOuterPos
    // returns. The results are kept and applied after the move.
    auto results = map_gimmick_->CheckReaction(ai->character.model->transform().position(), true);
    ai->character.next_pos = map_gimmick_->GetOuterPos(ai->character.next_pos);
    ai->character.model->transform().SetPosition(ai->character.next_pos);
    // Every result of the step applies in order: a guard standing in two
    // deadly traps at once plays both effects and shows the last death.
    for (const auto& r : results) ReactGuard(*ai, r);
  }
}

void GameStage::ReactGuard(NpcAI& ai, const MapGimmick::REACTION_RESULT& result) {
  using R = Gimmick::REACTION;
  using D = NpcAI::DIE_REACTION;
  // Only the gun and spike deaths start a sound from here. A push without a target object is
  // dropped, and reactions not listed leave the guard as it is.
  switch (result.reaction) {
    case R::FALL_DIE:
      ai.Die(D::FALL);
      break;
    case R::GUN_DIE:
      PlayEffect("biribiri");
      ai.Die(D::GUN);
      break;
    case R::PRESS_DIE:
      ai.Die(D::PRESS);
      break;
    case R::SPIKE_DIE:
      PlayEffect("waw");
      ai.Die(D::SPIKE);
      break;
    case R::STOP_DIE:
      ai.Die(D::STOP);
      break;
    case R::FOURCE_MOVE:
      if (result.tratget_object) ai.AddInterrupt(PushInterrupt(*result.tratget_object));
      break;
    default:
      break;
  }
}

NpcAIInterrupt GameStage::PushInterrupt(const GameObject& pusher) {
  const glm::vec3 f = pusher.transform().forward();
  const float len = glm::length(f);
  // A forward vector of almost no length gives a zero n rather than a division by zero. The step
  // and side vectors are then zero too, and the interrupt leaves the guard in place.
  const glm::vec3 n = len > 0.00001f ? f / len : glm::vec3(0.0f);
  const glm::vec3 side{n.z, 0.0f, -n.x};
  const glm::vec3 cp = pusher.transform().position();
  const glm::vec3 m = n * kPushStep;
  NpcAIInterrupt interrupt;
  interrupt.cnt = kPushSteps;
  // Everything is captured by value, so the move does not need the pusher to stay alive and uses
  // the centre line it had at the start. For a pusher at the origin facing +z, side is +x: a guard
  // at x = 0.25 goes to 0.15, 0.05 and then 0, while z grows by about 0.133 per step, or 1.33 over
  // all ten.
  interrupt.f_move = [m, side, cp](const glm::vec3& pos) {
    return pos + m - side * std::clamp(glm::dot(pos - cp, side), -kPushPull, kPushPull);
  };
  return interrupt;
}

// The shared callbacks reach this stage through PlayEffect too, so the log
// line and the sound are the same whoever asks.
void GameStage::PlayEffect(const std::string& pe_name) { CallbackPlayProgramEffect(pe_name); }

void GameStage::CallbackPlayProgramEffect(const std::string& pe_name) {
  Log::Info("================ CallbackPlayProgramEffect [{0}]", pe_name);
  auto it = EffectSounds().find(pe_name);
  if (it != EffectSounds().end() && soundManager) (soundManager->*(it->second))();
}

// Without a front screen the stage itself remembers which end came first.
bool GameStage::FailScreenUp() { return front_screen_ ? front_screen_->IsEnableFailStage() : end_ == END::FAIL; }
bool GameStage::CompleteScreenUp() {
  return front_screen_ ? front_screen_->IsEnableCompleteStage() : end_ == END::COMPLETE;
}

// Without loaded settings the default in a fresh SETTING_DATA applies, so FailStage has a
// threshold either way.
int GameStage::NextStageAdCount() const {
  if (settings_ && settings_->Data()) return settings_->Data()->gameover_nextstage_ad_count;
  return SETTING_DATA{}.gameover_nextstage_ad_count;
}

void GameStage::FailStage() {
  // A stage already cleared cannot fail afterwards, and the failure is not counted. CompleteStage
  // makes the opposite check, so the first result stands.
  if (CompleteScreenUp()) return;
  gameover_count += 1;
  // InitStageStart does not reset gameover_count, so failures add up over retries. With a
  // threshold of 3, the first two failures pass false and the third and later ones pass true.
  const bool b_next = gameover_count >= NextStageAdCount();
  if (front_screen_) front_screen_->FailStage(b_next);
  Log::Info("GameStage: stage {} failed ({} since the last new stage, next stage {})", config_ ? config_->stage_id : "",
            gameover_count, b_next ? "offered" : "not offered");
  if (front_ui_) {
    front_ui_->VisibleStage(false);
    front_ui_->VisibleHUDInput(false);
  }
  if (top_camera_) {
    top_camera_->StartZoom(TopViewCamera::ZoomFar, TopViewCamera::ZoomNearMax, 30);
    top_camera_->StartAreaScale(1.0f, 0.0f, 10);
    top_camera_->StartOffsetPosHeight(0.0f, 100.0f, 1200);
  }
  Progression(Status::Fail, "NEW");
  if (npc_) npc_->LookCamera(true);
  if (soundManager) soundManager->PlayDeadPC();
  if (end_ == END::NONE) end_ = END::FAIL;
  // Run returns at once from now on, so a player who stays in the trap is not failed and counted
  // again at the next step.
  b_finish = true;
}

void GameStage::CompleteStage() {
  if (FailScreenUp()) return;
  if (front_screen_) front_screen_->CompleteStage();
  Log::Info("GameStage: stage {} cleared", config_ ? config_->stage_id : "");
  if (front_ui_) {
    front_ui_->VisibleStage(false);
    front_ui_->VisibleHUDInput(false);
  }
  if (top_camera_) {
    top_camera_->StartZoom(TopViewCamera::ZoomFar, TopViewCamera::ZoomNear, 30);
    top_camera_->StartAreaScale(1.0f, 0.0f, 30);
    top_camera_->StartOffsetPosHeight(0.0f, -15.0f, 30);
    top_camera_->StartOffsetAtHeight(0.0f, 1.5f, 30);
  }
  if (map_object_) map_object_->EnableCompleteAnim(true, PlayerPos());
  if (screen_effect_) {
    screen_effect_->SetEnableCamera(true);
    screen_effect_->SetEnablePaper(true);
  }
  // Compares with the index saved at an earlier clear, so SaveLastCompleteStage must run after
  // this or a first clear would count as a repeat. With 4 saved, clearing index 4 reports RETRY
  // and index 5 reports NEW.
  const bool again = config_ && config_->LoadLastCompleteStage() == config_->stage_index;
  Progression(Status::Complete, again ? "RETRY" : "NEW");
  if (soundManager) {
    soundManager->StopBgm();
    soundManager->PlayStageClear();
  }
  if (end_ == END::NONE) end_ = END::COMPLETE;
  b_finish = true;
}

void GameStage::Progression(Status status, const std::string& third) const {
  if (!config_) return;
  GameAnalyticsHelper::ProgressionEvent(status, config_->GetDispName(), config_->stage_id, third, 0);
}

void GameStage::Vibrate(float time, int ios_id) { VibrationHelper::Vibration(engine(), time, ios_id); }

void GameStage::ActionMapObject(OBJ_TYPE obj_type, int val) {
  if (obj_type == OBJ_TYPE::TREASURE) {
    // The number indexes a vector without bounds checking, so a number from outside this stage's
    // list is logged and dropped first.
    if (val < 0 || val >= static_cast<int>(treasure_list.size())) {
      Log::Error("GameStage: treasure {} taken, but the stage has {} treasures", val, treasure_list.size());
      return;
    }
    treasure_list[val] = true;
    // Any false entry means treasures remain: {true, false, true} gives the short vibration, and
    // taking number 1 then completes the stage. Setting an entry twice changes nothing, so the
    // result depends on which treasures are taken, not on how many calls arrive.
    if (std::find(treasure_list.begin(), treasure_list.end(), false) != treasure_list.end()) {
      Vibrate(0.5f, 1350);
      return;
    }
    CompleteStage();
    Vibrate(1.0f, 1351);
  } else if (obj_type == OBJ_TYPE::KEY) {
    if (val < 0 || val >= static_cast<int>(key_list.size())) {
      Log::Error("GameStage: key {} taken, but the stage has {} doors", val, key_list.size());
      return;
    }
    key_list[val] = true;
    if (front_ui_) front_ui_->OnGetKeyIcon();
    if (map_gimmick_) map_gimmick_->UnlockDoor(val);
  }
}

void GameStage::TriggerGimmick(GIMMICK_TYPE gimmick_type) {
  if (gimmick_type == TYPE::TYPE_DOOR && front_ui_) front_ui_->OnUseKeyIcon();
}

void GameStage::OnNpcDead(int npc_id) {
  auto it = npc_treasure_map.find(npc_id);
  // A guard without an entry in the map is ignored. A guard that carried nothing has an empty
  // list, so the loop does nothing.
  if (it == npc_treasure_map.end() || !map_object_) return;
  for (int number : it->second) map_object_->StartView(OBJ_TYPE::TREASURE, number);
}

// Empties the numbering together with the objects it refers to. The result fields and end_cnt stay
// as they are until InitStageStart resets them, and gameover_count is kept.
void GameStage::ClearData() {
  key_list.clear();
  treasure_list.clear();
  npc_treasure_map.clear();
  if (config_) {
    // Colliders of the pieces about to go must not outlive them in the list.
    config_->wall_collision->data_list.clear();
    config_->wall_collision->wallBlock2D.Clear();
  }
  if (stage_info_) {
    stage_info_->ClearData();
    stage_info_->ClearChild();
  }
  if (effect2d_) effect2d_->StartEffect("none");
  if (npc_) npc_->ClearData();
  if (map_) map_->ClearData();
  if (pc_) {
    pc_->SetEndState();
    pc_->ClearData();
  }
}

}  // namespace heist
