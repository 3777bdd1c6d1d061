/*
 * Turns layout nodes into running gimmicks and passes character positions on to them. Setup comes
 * first, since building reads the wall collision from the stage config. AddGimmick then treats
 * each node as a transaction: the Create functions place models through AddInstance, which notes
 * each model in pending_ and the first fault in failure_, and the gimmick joins gimmick_list only
 * if failure_ stayed empty. In play, UpdateOne, CheckTrigger, CheckReaction and GetOuterPos walk
 * that list in build order. The gimmicks point at models that belong to the scene, so ClearData
 * has to take down both sides together.
 */
#include "game/map/MapGimmick.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"
#include "game/collision/WallCollision.h"
#include "game/gimmick/GimmickAnimate.h"
#include "game/gimmick/GimmickDoor.h"
#include "game/gimmick/GimmickGoal.h"
#include "game/gimmick/GimmickHeavy.h"
#include "game/gimmick/GimmickHole.h"
#include "game/gimmick/GimmickLaser.h"
#include "game/gimmick/GimmickMove.h"
#include "game/gimmick/GimmickSpikeWall.h"
#include "game/gimmick/GimmickTurret.h"

#include <algorithm>

namespace heist {

const FieldList& MapGimmick::Fields() {
  static const FieldList fields;
  return fields;
}

// The config may be null: gimmicks are then built without registering colliders, and log lines
// show "?" as the stage.
void MapGimmick::Setup(GameStageConfig* _game_stage_config, TriggerCallback callback) {
  game_stage_config = _game_stage_config;
  // Calling an empty std::function throws, and CheckTrigger calls this one without testing it, so
  // an empty callback becomes one that does nothing.
  trigger_callback = callback ? std::move(callback) : [](GIMMICK_TYPE) {};
  // The reset comes before the assignment, so the wall collision pointer is written into the share
  // data that the gimmicks will go on using.
  Gimmick::ResetShareData();
  Gimmick::share_data->wall_collision = game_stage_config ? game_stage_config->wall_collision.get() : nullptr;
}

void MapGimmick::UpdateOne() {
  for (auto& g : gimmick_list) g->OnUpdate();
}

// The registered colliders are plain pointers into the models destroyed
// here, so they leave the wall collision first.
void MapGimmick::ClearData() {
  // The gimmicks go before their models, because their lists hold plain pointers to objects
  // destroyed at the end of this function.
  gimmick_list.clear();
  WallCollision* walls = game_stage_config ? game_stage_config->wall_collision.get() : nullptr;
  if (walls && !registered_.empty()) {
    auto& list = walls->data_list;
    // Entries are matched by collider pointer, so colliders that others put into the wall
    // collision stay, in their old order.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const WallCollision::COLLISION_DATA& d) {
                                return std::find(registered_.begin(), registered_.end(), d.col) != registered_.end();
                              }),
               list.end());
  }
  registered_.clear();
  TransformUtil::ClearChild(transform());
}

const char* MapGimmick::KindName(GIMMICK_TYPE type) {
  switch (type) {
    case GIMMICK_TYPE::TYPE_HOLE: return "hole";
    case GIMMICK_TYPE::TYPE_HEAVY: return "heavy";
    case GIMMICK_TYPE::TYPE_SPIKE: return "spike";
    case GIMMICK_TYPE::TYPE_LASER: return "laser";
    case GIMMICK_TYPE::TYPE_TURRET: return "turret";
    case GIMMICK_TYPE::TYPE_MOVE: return "move";
    case GIMMICK_TYPE::TYPE_DOOR: return "door";
    case GIMMICK_TYPE::TYPE_GOAL: return "goal";
    case GIMMICK_TYPE::TYPE_ANIM: return "anim";
    default: break;
  }
  return "none";
}

std::string MapGimmick::StageId() const {
  return game_stage_config && !game_stage_config->stage_id.empty() ? game_stage_config->stage_id : "?";
}

void MapGimmick::AddGimmick(Transform* node, GIMMICK_TYPE gimmick_type, int uniq_param) {
  // Read before the null check below, so the range check can log a node name even when there is no
  // node.
  const std::string node_name = node ? node->gameObject().name() : std::string("(none)");
  const int value = static_cast<int>(gimmick_type);
  // Both bounds are exclusive: 1 to 9 pass, while 0, 10 and negative values are refused.
  if (value <= static_cast<int>(GIMMICK_TYPE::TYPE_NONE) || value >= static_cast<int>(GIMMICK_TYPE::TYPE_MAX)) {
    Log::Warning("MapGimmick: stage {} node {}: unknown gimmick kind {}", StageId(), node_name, value);
    return;
  }
  if (!node) {
    Log::Warning("MapGimmick: stage {}: no layout node for a {} gimmick", StageId(), KindName(gimmick_type));
    return;
  }
  auto* res_man = engine().FindComponent<ResourceManager>("SystemCore");
  if (!res_man) {
    Log::Error("MapGimmick: stage {} node {}: no resource table on \"SystemCore\"", StageId(), node_name);
    return;
  }
  // Left-overs of an earlier build would make this one look failed, or have its models destroyed
  // by DropInstances.
  pending_.clear();
  failure_.clear();
  std::unique_ptr<Gimmick> g = Create(*res_man, node, gimmick_type);
  // The builders hand back a gimmick even when a template was missing, so failure_ decides; a null
  // result means the kind has no case in Create.
  if (!failure_.empty() || !g) {
    Log::Error("MapGimmick: stage {} node {}: {}", StageId(), node_name, failure_);
    DropInstances();
    return;
  }
  // The models now stay with the stage. Emptying the list keeps a later DropInstances away from
  // them.
  pending_.clear();
  WarnIfIdle(*g, gimmick_type, node_name);
  g->uniq_param = uniq_param;
  gimmick_list.push_back(std::move(g));
}

// A button kind without buttons or targets builds and runs, but does
// nothing in play: worth a line for whoever edits the layout.
void MapGimmick::WarnIfIdle(const Gimmick& g, GIMMICK_TYPE type, const std::string& node_name) const {
  // The other kinds place a single model on the node itself and do not look for "trigger" or
  // "target" children, so empty lists are normal for them.
  const bool button_kind = type == GIMMICK_TYPE::TYPE_HOLE || type == GIMMICK_TYPE::TYPE_HEAVY ||
                           type == GIMMICK_TYPE::TYPE_TURRET || type == GIMMICK_TYPE::TYPE_ANIM;
  if (!button_kind) return;
  if (g.trigger_list.empty())
    Log::Warning("MapGimmick: stage {} node {}: no 'trigger' child, nothing sets the {} off", StageId(), node_name,
                 KindName(type));
  if (g.target_list.empty())
    Log::Warning("MapGimmick: stage {} node {}: no 'target' child, the {} works on nothing", StageId(), node_name,
                 KindName(type));
}

// A new kind needs a case here and in KindName, and a value below TYPE_MAX to get past the check
// in AddGimmick.
std::unique_ptr<Gimmick> MapGimmick::Create(ResourceManager& res_man, Transform* node, GIMMICK_TYPE type) {
  switch (type) {
    case GIMMICK_TYPE::TYPE_HOLE: return CreateHole(res_man, node);
    case GIMMICK_TYPE::TYPE_HEAVY: return CreateHeavy(res_man, node);
    case GIMMICK_TYPE::TYPE_SPIKE: return CreateSpike(res_man, node);
    case GIMMICK_TYPE::TYPE_LASER: return CreateLaser(res_man, node);
    case GIMMICK_TYPE::TYPE_TURRET: return CreateTurret(res_man, node);
    case GIMMICK_TYPE::TYPE_MOVE: return CreateMove(res_man, node);
    case GIMMICK_TYPE::TYPE_DOOR: return CreateDoor(res_man, node);
    case GIMMICK_TYPE::TYPE_GOAL: return CreateGoal(res_man, node);
    case GIMMICK_TYPE::TYPE_ANIM: return CreateAnim(res_man, node);
    default: break;
  }
  return nullptr;
}

// Undoes a failed build by destroying the models that did get placed before or after the missing
// one.
void MapGimmick::DropInstances() {
  for (GameObject* obj : pending_)
    if (obj) engine().DestroyAndDetach(obj);
  pending_.clear();
}

std::vector<Transform*> MapGimmick::ChildrenNamed(Transform* node, std::string_view name) {
  std::vector<Transform*> out;
  NodeChecker::run_children(node, [&](Transform* child) {
    if (child->gameObject().name() == name) out.push_back(child);
    return true;
  });
  return out;
}

void MapGimmick::AddOnChildren(ResourceManager& res_man, Transform* node, std::string_view child,
                               std::string_view access_name, std::string_view group, std::vector<GameObject*>& list) {
  // A missing template does not end the loop. The list just comes out shorter, and AddGimmick
  // discards the whole gimmick because failure_ is set.
  for (Transform* t : ChildrenNamed(node, child))
    if (GameObject* obj = AddInstance(res_man, t, access_name, group)) list.push_back(obj);
}

std::string MapGimmick::FirstPart(std::string_view name, char sep) {
  // Without a separator find gives npos, and substr then returns the whole name: "Laser_3" stays
  // "Laser_3".
  return std::string(name.substr(0, name.find(sep)));
}

GameObject* MapGimmick::AddInstance(ResourceManager& res_man, Transform* node, std::string_view access_name,
                                    std::string_view group) {
  GameObject* tpl = res_man.GetTemplate(access_name, group);
  if (!tpl) {
    // The first fault is kept, so a template missing for several children still gives one message
    // for the node.
    if (failure_.empty()) failure_ = fmt::format("template '{}' ({}) is not loaded", access_name, group);
    return nullptr;
  }
  GameObject* obj = engine().Instantiate(*tpl, node->position(), node->rotation(), transform());
  // This is the node's own scale; scaling on the node's parents is not carried over to the
  // instance.
  obj->transform().SetLocalScale(node->localScale());
  pending_.push_back(obj);
  return obj;
}

std::vector<BoxCollider*> MapGimmick::GetWallCollision(GameObject* obj) {
  if (!obj) return {};
  return obj->GetComponentsInChildren<BoxCollider>(true);
}

// Not fixed: the collision reads the door's and the pusher's current place
// on every query, so an opened door stops blocking once its leaf has moved.
void MapGimmick::RegisterColliders(GameObject* target) {
  WallCollision* walls = game_stage_config ? game_stage_config->wall_collision.get() : nullptr;
  if (!walls || !target) return;
  for (BoxCollider* col : GetWallCollision(target)) {
    walls->AddCollider(col, false, 1);
    registered_.push_back(col);
  }
}

std::unique_ptr<Gimmick> MapGimmick::CreateHole(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickHole>();
  // The button comes from the "trigger" group and the hole from the "gimmick" group; both groups
  // must be loaded for the gimmick to be kept.
  AddOnChildren(res_man, node, "trigger", "hole_01_btn_b", "trigger", g->trigger_list);
  AddOnChildren(res_man, node, "target", "hole_01", "gimmick", g->target_list);
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateHeavy(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickHeavy>();
  AddOnChildren(res_man, node, "trigger", "heavy_01_btn", "gimmick", g->trigger_list);
  // Each target adds one marker and one weight, so in a gimmick that is kept, target_list[i] and
  // heavy_list[i] stand on the same node. The weight starts inactive.
  for (Transform* t : ChildrenNamed(node, "target")) {
    if (GameObject* m = AddInstance(res_man, t, "heavy_01_marker", "gimmick")) g->target_list.push_back(m);
    if (GameObject* w = AddInstance(res_man, t, "heavy_01", "gimmick")) {
      w->SetActive(false);
      g->heavy_list.push_back(w);
    }
  }
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateSpike(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickSpikeWall>();
  if (GameObject* s = AddInstance(res_man, node, "spike_01", "gimmick")) g->target_list.push_back(s);
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateLaser(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickLaser>();
  // The node name picks both size and template: "Laser_3-1" gives "Laser_3", hence SIZE_3 and the
  // template "Laser_3". Other names keep the default size but are still looked up as a template.
  const std::string part = FirstPart(node->gameObject().name(), '-');
  if (part == "Laser_3") g->laser_size = GimmickLaser::LASER_SIZE::SIZE_3;
  if (part == "Laser_5") g->laser_size = GimmickLaser::LASER_SIZE::SIZE_5;
  if (GameObject* l = AddInstance(res_man, node, part, "gimmick")) g->target_list.push_back(l);
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateTurret(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickTurret>();
  AddOnChildren(res_man, node, "trigger", "turret_01_btn", "gimmick", g->trigger_list);
  for (Transform* t : ChildrenNamed(node, "target")) {
    if (GameObject* m = AddInstance(res_man, t, "turret_01", "gimmick")) g->target_list.push_back(m);
    // Every turret gets its own bullets, yet they share one pool in the gimmick: two targets make
    // two turrets and 20 bullets.
    for (int i = 0; i < kBulletsPerTurret; ++i)
      if (GameObject* b = AddInstance(res_man, t, "bullet", "gimmick")) g->AddBullet(b);
  }
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateMove(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickMove>();
  if (GameObject* f = AddInstance(res_man, node, "movingfloor_01", "gimmick")) g->target_list.push_back(f);
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateDoor(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickDoor>();
  GameObject* door = AddInstance(res_man, node, "door_01", "gimmick");
  // The gimmick returned here is not null, but failure_ is set, so AddGimmick drops it. Going on
  // would put a null door into both lists.
  if (!door) return g;
  // The door is its own button: the same object is both the place to step on and the thing that
  // opens.
  g->trigger_list.push_back(door);
  g->target_list.push_back(door);
  // Registered last, once the only placement that can fail has succeeded, since DropInstances does
  // not take colliders back out.
  RegisterColliders(door);
  return g;
}

std::unique_ptr<Gimmick> MapGimmick::CreateGoal(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickGoal>();
  // The goal has a trigger but no target; reaching it is reported by CheckTrigger through the
  // callback.
  if (GameObject* p = AddInstance(res_man, node, "panel_01", "trigger")) g->trigger_list.push_back(p);
  return g;
}

// Every part is placed before any collider is registered, so a part that
// cannot be placed leaves nothing behind in the wall collision.
std::unique_ptr<Gimmick> MapGimmick::CreateAnim(ResourceManager& res_man, Transform* node) {
  auto g = std::make_unique<GimmickAnimate>();
  // A node "push_01-2" gives the part "push_01", which is the target's template, and its first
  // piece "push" marks a pusher.
  const std::string part = FirstPart(node->gameObject().name(), '-');
  const bool pusher = FirstPart(part, '_') == "push";
  AddOnChildren(res_man, node, "trigger", "push_01_btn_b", "trigger", g->trigger_list);
  AddOnChildren(res_man, node, "target", part, "gimmick", g->target_list);
  if (!failure_.empty()) return g;
  for (GameObject* target : g->target_list) {
    if (pusher) {
      std::vector<Transform*> group;
      NodeChecker::run(&target->transform(), -1, [&](Transform* n, Transform*, int) {
        group.push_back(n);
        return true;
      });
      // One group per target in target_list order, so the indexes match. For parts other than
      // pushers transform_group gets no entries.
      g->transform_group.push_back(std::move(group));
    }
    RegisterColliders(target);
  }
  return g;
}

void MapGimmick::UnlockDoor(int uniq_param) {
  // There is no early exit, so one key value unlocks every door that carries it. This clears the
  // lock but does not open the door.
  for (auto& g : gimmick_list)
    if (auto* door = dynamic_cast<GimmickDoor*>(g.get()); door && door->uniq_param == uniq_param) door->bLock = false;
}

bool MapGimmick::CheckTrigger(glm::vec3 pos) {
  bool result = false;
  for (auto& g : gimmick_list) {
    std::vector<GameObject*> buttons = g->CheckOnTrigger(pos);
    // bEnterTriger makes this fire on the step of entering, not on each step spent on a button. It
    // is kept per gimmick, so going straight from one of its buttons to another does not fire
    // again.
    if (!buttons.empty() && !g->bEnterTriger) {
      auto* door = dynamic_cast<GimmickDoor*>(g.get());
      // Taken before OnTrigger, which may open the door; the comparison below then reports only
      // the change from closed to open.
      const bool was_open = door && door->bOpen;
      g->bEnterTriger = true;
      // OnTrigger stands left of the || so that it runs for each button, even once result is true.
      for (GameObject* b : buttons) result = g->OnTrigger(b, true) || result;
      // The goal is reported on entry, whatever OnTrigger returned. The callback runs inside the
      // loop over gimmick_list, so it must not add or clear gimmicks.
      if (dynamic_cast<GimmickGoal*>(g.get())) trigger_callback(GIMMICK_TYPE::TYPE_GOAL);
      if (door && !was_open && door->bOpen) trigger_callback(GIMMICK_TYPE::TYPE_DOOR);
    } else if (buttons.empty() && g->bEnterTriger) {
      g->bEnterTriger = false;
      // Leaving is passed on without a button, and its return value does not count towards the
      // result.
      g->OnTrigger(nullptr, false);
    }
  }
  return result;
}

std::vector<MapGimmick::REACTION_RESULT> MapGimmick::CheckReaction(glm::vec3 pos, bool bEnemy) {
  std::vector<REACTION_RESULT> out;
  for (auto& g : gimmick_list) {
    // Enemy-only gimmicks are skipped for the player, before their targets are even tested.
    if (!bEnemy && g->IsEnemyOnly()) continue;
    std::optional<std::vector<GameObject*>> targets = g->CheckOnTarget(pos);
    if (!targets) continue;
    for (GameObject* t : *targets) {
      // One position can collect several reactions, from different gimmicks or several targets of
      // one. The results hold plain pointers that ClearData makes invalid.
      Gimmick::REACTION r = g->OnTarget(t);
      if (r != Gimmick::REACTION::NONE) out.push_back({r, g.get(), t});
    }
  }
  return out;
}

glm::vec3 MapGimmick::GetOuterPos(glm::vec3 pos) const {
  // The position is handed from pusher to pusher in build order, each correcting the result of the
  // one before. Earlier pushers are not asked again about the final place.
  glm::vec3 c = pos;
  for (const auto& g : gimmick_list)
    if (const auto* a = dynamic_cast<const GimmickAnimate*>(g.get())) c = a->GetOuterPos(c);
  return c;
}

}  // namespace heist
