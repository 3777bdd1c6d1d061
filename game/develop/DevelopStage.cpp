/*
 * Builds one stage for a developer view and then plays it a step at a time. Build finds the
 * scene's controllers, makes the maze, places the player and turns the layout's named groups into
 * gimmicks, guards, treasures and keys; Step moves them and judges the outcome. An item's number
 * is its index in the treasure or key list, and it comes back through the item callback to mark
 * the item taken or unlock its door. Build must run before Step, as it fills the pointers Step
 * works with. Static effect hooks call into this object until the destructor replaces them.
 */
#include "game/develop/DevelopStage.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/app/StageInfo.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"
#include "game/sound/SoundManager.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>

namespace heist {

namespace {

using TYPE = MapGimmick::GIMMICK_TYPE;
using OBJ_TYPE = MapObject::OBJ_TYPE;
using DIE = NpcAI::DIE_REACTION;

// Layout groups that hold traps; "Door" is numbered apart, with its keys.
const std::map<std::string, TYPE, std::less<>>& GimmickGroups() {
  static const std::map<std::string, TYPE, std::less<>> groups = {
      {"Hole", TYPE::TYPE_HOLE},   {"Heavy", TYPE::TYPE_HEAVY},   {"Spike", TYPE::TYPE_SPIKE},
      {"Laser", TYPE::TYPE_LASER}, {"Turret", TYPE::TYPE_TURRET}, {"Move", TYPE::TYPE_MOVE},
      {"Goal", TYPE::TYPE_GOAL},   {"Anim", TYPE::TYPE_ANIM}};
  return groups;
}

// Groups read elsewhere: the start by the map, the camera centre apart.
bool IsOtherGroup(std::string_view name) { return name == "Start" || name == "CameraCenter"; }

// A guard's layout children that carry its treasures: "tr_01".."tr_04",
// with anything after a "-" ignored.
bool IsTreasureNode(std::string_view name) {
  const std::string head = MapGimmick::FirstPart(name, '-');
  return head == "tr_01" || head == "tr_02" || head == "tr_03" || head == "tr_04";
}

// A pusher moves 8 units a second; a guard it holds rides along for 10
// steps, drawn to the pusher's centre line by at most 0.1 a step.
NpcAIInterrupt ForcedPush(const Transform& pusher) {
  const glm::vec3 f = pusher.forward();
  const float len = glm::length(f);
  // A forward vector of almost no length gives a zero direction instead of a division by zero, and
  // the push then moves nothing.
  const glm::vec3 n = len > 0.00001f ? f / len : glm::vec3(0.0f);
  // The pusher's direction turned a quarter in the ground plane: forward (0, 0, 1) gives side (1,
  // 0, 0).
  const glm::vec3 side{n.z, 0.0f, -n.x};
  const glm::vec3 cp = pusher.position();
  // 8 units a second over 60 steps a second is 0.1333 a step, or about 1.33 units for the whole
  // push.
  const glm::vec3 m = n * 0.13333334f;
  NpcAIInterrupt push;
  push.cnt = 10;
  // Everything is captured by value, so the push keeps the line and direction the pusher had at
  // this moment. A guard 0.25 off the line is drawn in by 0.1, 0.1 and 0.05, then stays on it.
  push.f_move = [=](const glm::vec3& pos) {
    return pos + m - side * std::clamp(glm::dot(pos - cp, side), -0.1f, 0.1f);
  };
  return push;
}

}  // namespace

DevelopStage::DevelopStage(Engine& engine, std::string tag) : engine_(engine), tag_(std::move(tag)) {}

// The traps' shared record and the effect hooks outlive the view otherwise.
DevelopStage::~DevelopStage() {
  Gimmick::share_data.reset();
  // Build's hooks capture this stage. Empty functions replace them, so a trap or item that plays
  // an effect later still has something to call and does not reach a destroyed object.
  Gimmick::CallbackPlayProgramEffect = [](const std::string&) {};
  MapObject::CallbackPlayProgramEffect = [](const std::string&) {};
  NpcLogic::enemy_speed = 1.0f;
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

const char* DevelopStage::DeathName(DIE r) {
  switch (r) {
    case DIE::FALL:
      return "FALL";
    case DIE::GUN:
      return "GUN";
    case DIE::PRESS:
      return "PRESS";
    case DIE::SPIKE:
      return "SPIKE";
    case DIE::STOP:
      return "STOP";
    default:
      break;
  }
  return "NONE";
}

void DevelopStage::PlayProgramEffect(const std::string& name) {
  Log::Info("{}: effect {}", tag_, name);
  // Looked up at each effect, so a scene without a sound manager still gets the log line. Names
  // that match none of the tests below are logged and make no sound.
  auto* sound = engine_.FindComponent<SoundManager>("SoundManager");
  if (!sound) return;
  if (name == "mofu") sound->PlayDeadEnemy();
  if (name == "foot") sound->PlayFootSE();
  if (name == "press") sound->PlayGimmickPress();
  if (name == "item_get") sound->PlayItemGet();
  if (name == "warning") sound->PlayWarning();
  if (name == "biribiri") sound->PlayBiriBiri();
  if (name == "waw") sound->PlayWaw();
}

bool DevelopStage::Build(const std::string& stage_id, Transform* layout_parent) {
  stage_id_ = stage_id;
  config_ = engine_.FindComponent<GameStageConfig>("App");
  map_ = engine_.FindComponent<MapController>("MapController");
  auto* hub = engine_.FindComponent<CharController>("CharController");
  pc_ = hub ? hub->pc_controller : nullptr;
  npc_ = hub ? hub->npc_controller : nullptr;
  // The config and the map are required, while the character hub is optional: without it the stage
  // is built with no player or guards. The check comes before the first write to the config.
  if (!config_ || !map_) return false;
  config_->stage_id = stage_id;
  config_->check_wall_line = GameStageConfig::WALL_MODE::NEW2;
  // The wall list belongs to the config, not to this stage, so walls from an earlier build are
  // cleared before the new maze is made. The characters get a pointer to the same collision data
  // on the next line.
  config_->wall_collision->data_list.clear();
  BasicCharacter::share_data.wallCollision = config_->wall_collision.get();
  NpcLogic::enemy_speed = config_->enemy_speed;
  if (npc_) npc_->Setup(config_);
  map_->Setup(config_);
  if (!map_->CreateMap(stage_id)) {
    Log::Error("{}: stage {} could not be built", tag_, stage_id);
    return false;
  }
  start_ = map_->GetComponent<MapDataManager>()->StartPos();
  // A fallback that PlaceLayout replaces when the layout has a camera centre.
  camera_center_ = start_;
  if (hub) hub->Setup(config_);
  if (hub && pc_) hub->SetupPlayerCharacter(start_);

  // The view runs these steps itself, in the referee's order.
  gimmick_ = map_->FindComponent<MapGimmick>("MapGimmick");
  objects_ = map_->FindComponent<MapObject>("MapObject");
  if (gimmick_) gimmick_->SetEnabled(false);
  if (objects_) objects_->SetEnabled(false);
  if (gimmick_) gimmick_->Setup(config_, [this](TYPE type) { Report(type); });
  if (objects_) {
    objects_->Setup([this](OBJ_TYPE type, int32_t val) { ActionMapObject(type, val); });
    // Points at the character inside the player controller, so the items follow the live player
    // and not a copy.
    objects_->pc_character = pc_ ? &pc_->character : nullptr;
  }
  // Both hooks are static, so the stage built last receives the effects of all traps and items.
  Gimmick::CallbackPlayProgramEffect = [this](const std::string& name) { PlayProgramEffect(name); };
  MapObject::CallbackPlayProgramEffect = [this](const std::string& name) { PlayProgramEffect(name); };

  if (!StageInfo::IsValidStageId(stage_id)) {
    Log::Error("{}: stage id '{}' cannot name a layout", tag_, stage_id);
  } else {
    // Kept in a member so that the asset stays loaded as long as the stage.
    layout_ = AssetLoader::Of(engine_).LoadNow("stageinfo/" + stage_id);
    const auto* t = layout_ ? layout_->As<TemplateAsset>() : nullptr;
    if (t && t->gameObject()) {
      GameObject* layout = engine_.Instantiate(*t->gameObject(), layout_parent);
      layout->SetActive(false);
      PlaceLayout(&layout->transform());
    } else {
      Log::Error("{}: stage {} has no layout \"stageinfo/{}\"; no guards, items or gimmicks", tag_, stage_id, stage_id);
    }
  }
  if (objects_) {
    // The number -1 addresses all items of the type, where OnNpcDead passes the number of one.
    objects_->StartView(OBJ_TYPE::KEY, -1);
    // With no guards to carry them, the treasures are out from the start.
    if (!npc_ || npc_->GetTotalCount() == 0) objects_->StartView(OBJ_TYPE::TREASURE, -1);
  }

  // Comes last, so the player enters the start state with the maze and the layout's contents
  // already in place.
  if (hub && pc_) {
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
    // The centre may be a top-level node or a child of a group. Both are accepted, and the last
    // one in layout order wins.
    if (name == "CameraCenter") camera_center_ = group->position();
    if (Transform* c = group->Find("CameraCenter")) camera_center_ = c->position();
    PlaceGroup(group);
  }
}

void DevelopStage::PlaceGroup(Transform* group) {
  const std::string& name = group->gameObject().name();
  if (name == "Npc") {
    NodeChecker::run_children(group, [this](Transform* node) {
      PlaceGuard(node);
      return true;
    });
    return;
  }
  if (name == "Treasure") {
    // The list's size before the push is the new treasure's number and also its index. After three
    // placed treasures, numbered 0 to 2, the next one found, here or on a guard, gets 3. The entry
    // is added even without an item holder, so the numbering stays the same.
    for (int i = 0; i < group->childCount(); ++i) {
      if (objects_)
        objects_->AddObject(group->GetChild(i), OBJ_TYPE::TREASURE, static_cast<int32_t>(treasure_list_.size()));
      treasure_list_.push_back(false);
    }
    return;
  }
  if (name == "Door") {
    for (int i = 0; i < group->childCount(); ++i) {
      // The door and its keys share the door's place in the group.
      const int n = static_cast<int>(key_list_.size());
      // The third door gets number 2, as do its keys. Taking one reports 2 to ActionMapObject,
      // which passes 2 to UnlockDoor.
      if (gimmick_) gimmick_->AddGimmick(group->GetChild(i), TYPE::TYPE_DOOR, n);
      if (objects_) objects_->AddObject(group->GetChild(i), OBJ_TYPE::KEY, n);
      key_list_.push_back(false);
    }
    return;
  }
  // An unknown group name is skipped with a warning, so a misspelt group shows up in the log. The
  // start and camera groups are skipped silently.
  auto it = GimmickGroups().find(name);
  if (it == GimmickGroups().end()) {
    if (!IsOtherGroup(name)) Log::Warning("{}: stage {} group {} is no layout kind; left out", tag_, stage_id_, name);
    return;
  }
  if (!gimmick_) return;
  // These kinds have no item tied to them, so they carry -1 in place of a number.
  for (int i = 0; i < group->childCount(); ++i) gimmick_->AddGimmick(group->GetChild(i), it->second, -1);
}

// A guard's treasures are numbered with the placed ones, in layout order,
// and wait hidden until the guard dies.
void DevelopStage::PlaceGuard(Transform* node) {
  if (!npc_) return;
  const int32_t id =
      npc_->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, [this](int32_t dead) { OnNpcDead(dead); });
  std::vector<int32_t> held;
  for (int i = 0; i < node->childCount(); ++i) {
    Transform* child = node->GetChild(i);
    if (!IsTreasureNode(child->gameObject().name())) continue;
    const auto n = static_cast<int32_t>(treasure_list_.size());
    if (objects_) objects_->AddObject(child, OBJ_TYPE::TREASURE, n);
    treasure_list_.push_back(false);
    held.push_back(n);
  }
  // A negative id means there is no guard to tie the treasures to. They still count toward the
  // total and wait for RevealWhenGuardsGone or the reveal at the end of Build.
  if (id >= 0) npc_treasure_map_[id] = held;
}

void DevelopStage::Report(TYPE type) {
  if (type == TYPE::TYPE_DOOR) Log::Info("{}: door opened", tag_);
  if (type == TYPE::TYPE_GOAL) Log::Info("{}: goal reached", tag_);
}

void DevelopStage::ActionMapObject(OBJ_TYPE type, int32_t val) {
  std::vector<bool>& list = type == OBJ_TYPE::TREASURE ? treasure_list_ : key_list_;
  // The reference above falls back to the key list for other types, so this return must come
  // before the list is used.
  if (type != OBJ_TYPE::TREASURE && type != OBJ_TYPE::KEY) return;
  // The number comes from outside and is used as an index below. The sign is tested first, because
  // a negative value turns into a huge one when cast to an unsigned type.
  if (val < 0 || static_cast<size_t>(val) >= list.size()) {
    Log::Error("{}: an item reported number {} of {}; ignored", tag_, val, list.size());
    return;
  }
  list[val] = true;
  if (type == OBJ_TYPE::KEY) {
    Log::Info("{}: took key {}", tag_, val);
    if (gimmick_) gimmick_->UnlockDoor(val);
    return;
  }
  // Counts the marks instead of keeping a tally, so a treasure reported twice counts once.
  const auto taken = std::count(list.begin(), list.end(), true);
  Log::Info("{}: took treasure {} ({}/{})", tag_, val, taken, list.size());
  // With 5 treasures the run goes on at 4 and ends at 5. The finished test keeps a treasure taken
  // after a catch or a hit from ending the run again.
  if (static_cast<size_t>(taken) < list.size() || finished_) return;
  Log::Info("{}: all treasures taken at step {}", tag_, step_);
  End();
  if (objects_ && pc_ && pc_->character.model)
    objects_->EnableCompleteAnim(true, pc_->character.model->transform().position());
}

void DevelopStage::OnNpcDead(int32_t id) {
  auto it = npc_treasure_map_.find(id);
  if (it == npc_treasure_map_.end() || !objects_) return;
  for (int32_t n : it->second) objects_->StartView(OBJ_TYPE::TREASURE, n);
}

// Needs a gimmick holder; CheckGimmick tests for it before CheckTrigger gets here.
std::vector<bool> DevelopStage::EnteredFlags() const {
  std::vector<bool> flags;
  for (const auto& g : gimmick_->gimmick_list) flags.push_back(g->bEnterTriger);
  return flags;
}

void DevelopStage::Step() {
  // These pause flags are static and shared with other screens, so they are cleared at every step
  // to keep the characters moving.
  BasicCharacter::share_data.isPause = false;
  MoveInput::isPause = false;
  if (!finished_) {
    // Counts running steps only, so after the end it still holds the step at which the run ended.
    step_ += 1;
    if (pc_) pc_->UpdateOne();
    if (npc_) npc_->UpdateOne();
  }
  // Outside the finished test, so traps keep moving after the end. The flag is tested again
  // further down because both the checks and an item callback can end the run within this step.
  if (gimmick_) gimmick_->UpdateOne();
  if (!finished_) CheckGimmick();
  if (objects_) objects_->UpdateOne();
  if (!finished_) RevealWhenGuardsGone();
}

void DevelopStage::CheckGimmick() {
  if (!pc_ || !pc_->character.model) return;
  if (gimmick_) {
    CheckTrigger();
    CheckGuards();
  }
  CheckPlayer();
}

void DevelopStage::CheckTrigger() {
  // CheckTrigger tells only that something was pressed. Comparing the flags from before and after
  // it finds which gimmicks, and leaves out those already pressed.
  std::vector<bool> before = EnteredFlags();
  if (!gimmick_->CheckTrigger(pc_->character.next_pos)) return;
  if (auto* sound = engine_.FindComponent<SoundManager>("SoundManager")) sound->PlayGimmickButton();
  for (size_t i = 0; i < before.size() && i < gimmick_->gimmick_list.size(); ++i)
    if (!before[i] && gimmick_->gimmick_list[i]->bEnterTriger)
      Log::Info("{}: button {} pressed", tag_, gimmick_->gimmick_list[i]->KindName());
}

void DevelopStage::CheckGuards() {
  if (!npc_) return;
  for (size_t i = 0; i < npc_->npcList.size(); ++i) {
    NpcAI& ai = *npc_->npcList[i];
    // Guards in other states, such as dead ones, are left out, so a trap does not act on them
    // again at later steps.
    if (ai.State() != NpcAI::STATE::RUN || !ai.character.model) continue;
    // Reactions are taken at the place where the model stands now. After that the next position is
    // moved out of the gimmicks and the model is set to it, so the two agree before the reactions
    // are applied.
    auto results = gimmick_->CheckReaction(ai.character.model->transform().position(), true);
    ai.character.next_pos = gimmick_->GetOuterPos(ai.character.next_pos);
    ai.character.model->transform().SetPosition(ai.character.next_pos);
    for (const auto& r : results) ApplyReaction(static_cast<int32_t>(i), ai, r);
  }
}

void DevelopStage::ApplyReaction(int32_t id, NpcAI& ai, const MapGimmick::REACTION_RESULT& r) {
  switch (r.reaction) {
    case Gimmick::REACTION::FALL_DIE:
      Kill(id, ai, DIE::FALL);
      break;
    case Gimmick::REACTION::GUN_DIE:
      PlayProgramEffect("biribiri");
      Kill(id, ai, DIE::GUN);
      break;
    case Gimmick::REACTION::PRESS_DIE:
      Kill(id, ai, DIE::PRESS);
      break;
    case Gimmick::REACTION::SPIKE_DIE:
      PlayProgramEffect("waw");
      Kill(id, ai, DIE::SPIKE);
      break;
    case Gimmick::REACTION::STOP_DIE:
      Kill(id, ai, DIE::STOP);
      break;
    case Gimmick::REACTION::FOURCE_MOVE:
      // The push direction comes from the trap's own transform, so a result without an object is
      // skipped. Unlike the other cases this one adds a movement and leaves the guard alive.
      if (r.tratget_object) ai.AddInterrupt(ForcedPush(r.tratget_object->transform()));
      break;
    default:
      break;
  }
}

void DevelopStage::Kill(int32_t id, NpcAI& ai, DIE how) {
  Log::Info("{}: guard {} killed by {}", tag_, id, DeathName(how));
  ai.Die(how);
}

// The chase runs even when deaths are off, so guards still see and run.
void DevelopStage::CheckPlayer() {
  const glm::vec3 p = pc_->character.model->transform().position();
  const bool caught = npc_ && npc_->NpcChase(p);
  std::vector<MapGimmick::REACTION_RESULT> hits;
  if (gimmick_) hits = gimmick_->CheckReaction(p, false);
  // Stands after both calls above, so they still do their work when deaths are off; only the
  // outcome is dropped.
  if (config_ && config_->no_dead) return;
  // A catch comes before a trap hit, so when both happen in one step only the catch is recorded.
  // Of several hits, the first is the one logged.
  if (caught) {
    caught_ = true;
    Log::Info("{}: caught by guard {} at step {}", tag_, npc_->FirstInReach(p), step_);
  } else if (!hits.empty()) {
    player_hit_ = true;
    Log::Info("{}: player hit by {}", tag_, ReactionName(hits.front().reaction));
  } else {
    return;
  }
  // Ending the run stops further character updates from the next step on, and the player is then
  // put into the fail state.
  End();
  pc_->SetFailState();
}

void DevelopStage::RevealWhenGuardsGone() {
  if (!npc_ || !objects_) return;
  // Also true with no guards at all, as 0 equals 0; Build has already shown the treasures in that
  // case.
  if (npc_->GetTotalCount() != npc_->GetDeadCount()) return;
  // This runs at each step, so the count keeps the reveal from being started again once no
  // treasure is left in that state.
  if (objects_->GetCount(OBJ_TYPE::TREASURE, MapItem::STATE::NONE) > 0) objects_->StartView(OBJ_TYPE::TREASURE, -1);
}

void DevelopStage::End() {
  // Set before the guard test, so the run also ends in a stage without a guard controller.
  finished_ = true;
  if (!npc_) return;
  npc_->SearchMarkOff();
  npc_->LookCamera(true);
}

}  // namespace heist
