#include "game/develop/DevelopStage.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/app/StageInfo.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/MoveInput.h"
#include "game/chara/PCController.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <map>

namespace heist {

namespace {

using TYPE = MapGimmick::GIMMICK_TYPE;

// Layout groups that hold gimmicks ("Door" is numbered apart).
const std::map<std::string, TYPE, std::less<>>& GimmickGroups() {
  static const std::map<std::string, TYPE, std::less<>> groups = {
      {"Hole", TYPE::TYPE_HOLE},     {"Heavy", TYPE::TYPE_HEAVY}, {"Spike", TYPE::TYPE_SPIKE},
      {"Laser", TYPE::TYPE_LASER},   {"Turret", TYPE::TYPE_TURRET}, {"Move", TYPE::TYPE_MOVE},
      {"Goal", TYPE::TYPE_GOAL},     {"Anim", TYPE::TYPE_ANIM},   {"Door", TYPE::TYPE_DOOR}};
  return groups;
}

// Groups a developer view leaves to other parts (guards, items, the start).
bool IsOtherGroup(std::string_view name) {
  return name == "Start" || name == "Npc" || name == "Treasure" || name == "CameraCenter";
}

}  // namespace

DevelopStage::DevelopStage(Engine& engine, std::string tag) : engine_(engine), tag_(std::move(tag)) {}

// The traps' shared record and effect hook outlive the view otherwise.
DevelopStage::~DevelopStage() {
  Gimmick::share_data.reset();
  Gimmick::CallbackPlayProgramEffect = [](const std::string&) {};
}

const char* DevelopStage::ReactionName(Gimmick::REACTION r) {
  switch (r) {
    case Gimmick::REACTION::FALL_DIE: return "FALL_DIE";
    case Gimmick::REACTION::GUN_DIE: return "GUN_DIE";
    case Gimmick::REACTION::PRESS_DIE: return "PRESS_DIE";
    case Gimmick::REACTION::SPIKE_DIE: return "SPIKE_DIE";
    case Gimmick::REACTION::STOP_DIE: return "STOP_DIE";
    case Gimmick::REACTION::FOURCE_MOVE: return "FOURCE_MOVE";
    default: break;
  }
  return "NONE";
}

bool DevelopStage::Build(const std::string& stage_id) {
  stage_id_ = stage_id;
  config_ = engine_.FindComponent<GameStageConfig>("App");
  map_ = engine_.FindComponent<MapController>("MapController");
  auto* hub = engine_.FindComponent<CharController>("CharController");
  pc_ = hub ? hub->pc_controller : nullptr;
  if (!config_ || !map_) return false;
  config_->stage_id = stage_id;
  config_->check_wall_line = GameStageConfig::WALL_MODE::NEW2;
  config_->wall_collision->data_list.clear();
  map_->Setup(config_);
  if (!map_->CreateMap(stage_id)) {
    Log::Error("{}: stage {} could not be built", tag_, stage_id);
    return false;
  }
  BasicCharacter::share_data.wallCollision = config_->wall_collision.get();
  start_ = map_->GetComponent<MapDataManager>()->StartPos();
  camera_center_ = start_;

  gimmick_ = map_->FindComponent<MapGimmick>("MapGimmick");
  if (gimmick_) {
    gimmick_->Setup(config_, [this](TYPE type) { Report(type); });
    Gimmick::CallbackPlayProgramEffect = [this](const std::string& name) { Log::Info("{}: effect {}", tag_, name); };
    if (!StageInfo::IsValidStageId(stage_id)) {
      Log::Error("{}: stage id '{}' cannot name a layout", tag_, stage_id);
    } else {
      layout_ = AssetLoader::Of(engine_).LoadNow("stageinfo/" + stage_id);
      const auto* t = layout_ ? layout_->As<TemplateAsset>() : nullptr;
      if (t && t->gameObject()) PlaceLayout(&t->gameObject()->transform());
      else Log::Error("{}: stage {} has no layout \"stageinfo/{}\"; no gimmicks", tag_, stage_id, stage_id);
    }
  }

  if (hub && pc_) {
    hub->SetupPlayerCharacter(start_);
    pc_->SetVisibleExMark(false);
    pc_->character.b_update = true;
    hub->SetStartState();
  }
  return true;
}

void DevelopStage::PlaceLayout(Transform* layout_root) {
  for (int i = 0; i < layout_root->childCount(); ++i) {
    Transform* group = layout_root->GetChild(i);
    const std::string& name = group->gameObject().name();
    if (name == "CameraCenter") camera_center_ = group->position();
    if (Transform* c = group->Find("CameraCenter")) camera_center_ = c->position();
    PlaceGroup(group);
  }
}

void DevelopStage::PlaceGroup(Transform* group) {
  const std::string& name = group->gameObject().name();
  auto it = GimmickGroups().find(name);
  if (it == GimmickGroups().end()) {
    if (!IsOtherGroup(name)) Log::Warning("{}: stage {} group {} is no gimmick kind; left out", tag_, stage_id_, name);
    return;
  }
  for (int i = 0; i < group->childCount(); ++i) {
    Transform* node = group->GetChild(i);
    // The door index is the one its keys carry: the door's place in its group.
    int uniq = it->second == TYPE::TYPE_DOOR ? door_count_++ : -1;
    gimmick_->AddGimmick(node, it->second, uniq);
  }
}

void DevelopStage::Report(TYPE type) {
  if (type == TYPE::TYPE_DOOR) Log::Info("{}: door opened", tag_);
  if (type == TYPE::TYPE_GOAL) Log::Info("{}: goal reached", tag_);
}

std::vector<bool> DevelopStage::EnteredFlags() const {
  std::vector<bool> flags;
  for (const auto& g : gimmick_->gimmick_list) flags.push_back(g->bEnterTriger);
  return flags;
}

void DevelopStage::UnlockAllDoors() {
  if (!gimmick_) return;
  for (int i = 0; i < door_count_; ++i) gimmick_->UnlockDoor(i);
  Log::Info("{}: {} door(s) unlocked", tag_, door_count_);
}

void DevelopStage::Step() {
  BasicCharacter::share_data.isPause = false;
  MoveInput::isPause = false;
  if (!pc_) return;
  pc_->UpdateOne();
  if (!gimmick_ || !pc_->character.model || player_hit_) return;
  std::vector<bool> before = EnteredFlags();
  if (gimmick_->CheckTrigger(pc_->character.next_pos)) {
    for (size_t i = 0; i < before.size(); ++i)
      if (!before[i] && gimmick_->gimmick_list[i]->bEnterTriger)
        Log::Info("{}: button {} pressed", tag_, gimmick_->gimmick_list[i]->KindName());
  }
  auto hits = gimmick_->CheckReaction(pc_->character.model->transform().position(), false);
  if (hits.empty()) return;
  Log::Info("{}: player hit by {}", tag_, ReactionName(hits.front().reaction));
  player_hit_ = true;
  pc_->SetFailState();
}

}  // namespace heist
