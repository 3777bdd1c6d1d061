/*
 * Turns stage layout nodes into item records and drives them step by step. AddObject sends a node
 * to the builder for its type, which instantiates a template under this object and files a MapItem
 * in map_items; the item's callback leads back through Report to action_callback. UpdateOne checks
 * the filed items and, once EnableCompleteAnim has switched it on, also moves the treasures. Setup
 * empties the lists, so it must come before the first AddObject, and pc_character is copied into
 * an item as it is filed, so it must be set by then too.
 */
#include "game/map/MapObject.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace heist {
namespace {

bool Matches(const MapItem& item, int32_t uniq_param) { return uniq_param < 0 || item.uniq_param == uniq_param; }

// "layout root/group/node" for the log: the layout root carries the stage's
// name, so one line tells which stage and which node lost its item.
std::string NodePath(const Transform* node) {
  std::string path;
  for (const Transform* t = node; t; t = t->parent()) {
    // The walk goes from the node upwards and ends below "StageInfo", which is left out of the
    // path. Without such an ancestor the path runs up to the topmost parent.
    if (t->gameObject().name() == "StageInfo") break;
    path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
  }
  return path;
}

}  // namespace

std::string MapObject::TreasureKey(std::string_view node_name) {
  // Without a "-", find gives npos and substr keeps the whole name. So "tr_03-5" and "tr_03" both
  // give "tr_03", while "tr_030" matches no key and falls back to "tr_01".
  const std::string_view head = node_name.substr(0, node_name.find('-'));
  for (const char* key : {"tr_02", "tr_03", "tr_04"})
    if (head == key) return key;
  return "tr_01";
}

void MapObject::Setup(std::function<void(OBJ_TYPE, int32_t)> callback) {
  action_callback = std::move(callback);
  ClearData();
}

// The records point at the child objects, so both are dropped together. Don't call this from a
// take callback: UpdateOne is still walking map_items then. The callback and pc_character are
// kept.
void MapObject::ClearData() {
  b_complete_anim = false;
  complete_anim_cnt = 0;
  complete_center = glm::vec3(0.0f);
  map_items.clear();
  TransformUtil::ClearChild(transform());
}

ResourceManager* MapObject::Manager() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  // A null result is passed on as it is; AddInstance treats it like a template that is not loaded.
  return core ? core->GetComponent<ResourceManager>() : nullptr;
}

void MapObject::AddObject(Transform* current, OBJ_TYPE obj_type, int32_t uniq_param) {
  if (!current) return;
  if (obj_type == OBJ_TYPE::TREASURE) AddTreasure(Manager(), current, uniq_param);
  if (obj_type == OBJ_TYPE::KEY) AddKey(Manager(), current, uniq_param);
}

void MapObject::AddTreasure(ResourceManager* res_man, Transform* current, int32_t uniq_param) {
  GameObject* obj = AddInstance(res_man, current, TreasureKey(current->gameObject().name()), kTreasureGroup);
  if (!obj) return;
  // Starts inactive; in this class SetVisible and the complete animation are what switch it on.
  obj->SetActive(false);
  AddItem(obj, OBJ_TYPE::TREASURE, uniq_param);
}

void MapObject::AddKey(ResourceManager* res_man, Transform* current, int32_t uniq_param) {
  // One layout node can yield several keys: each node the walk reports at depth 1 gets its own,
  // and they share one uniq_param.
  NodeChecker::run(current, 1, [&](Transform* node, Transform*, int depth) {
    if (depth == 1) AddKeyOne(res_man, node, uniq_param);
    return true;
  });
}

void MapObject::AddKeyOne(ResourceManager* res_man, Transform* current, int32_t uniq_param) {
  GameObject* obj = AddInstance(res_man, current, kKeyName, kKeyGroup);
  if (!obj) return;
  AddItem(obj, OBJ_TYPE::KEY, uniq_param);
}

void MapObject::AddItem(GameObject* obj, OBJ_TYPE obj_type, int32_t uniq_param) {
  MapItem item;
  item.instance = obj;
  item.pc_character = pc_character;
  item.uniq_param = uniq_param;
  // Captures the type and number by value, not the item, so the callback stays valid when the
  // vector grows and moves its items. Going through Report means the action_callback in place at
  // the time of the take is used.
  item.callback = [this, obj_type, uniq_param] { Report(obj_type, uniq_param); };
  List(obj_type).push_back(std::move(item));
}

void MapObject::Report(OBJ_TYPE obj_type, int32_t uniq_param) const {
  // Setup accepts an empty function, and calling an empty std::function would throw.
  if (action_callback) action_callback(obj_type, uniq_param);
}

GameObject* MapObject::AddInstance(ResourceManager* res_man, Transform* target_transform,
                                   const std::string& access_name, const std::string& group) {
  GameObject* tpl = res_man ? res_man->GetTemplate(access_name, group) : nullptr;
  if (!tpl) {
    Log::Error("MapObject: stage layout node {}: template '{}' in group '{}' is not loaded; the item is left out",
               NodePath(target_transform), access_name, group);
    return nullptr;
  }
  GameObject* obj =
      engine().Instantiate(*tpl, target_transform->position(), target_transform->rotation(), transform());
  // Position and rotation are taken in world space, but the scale is the node's own local one;
  // scaling by the node's parents is not carried over.
  obj->transform().SetLocalScale(target_transform->localScale());
  return obj;
}

// The take callbacks may call back in here while UpdateOne walks the lists,
// so the lookups below never add a list.
void MapObject::ForEachMatch(OBJ_TYPE obj_type, int32_t uniq_param, const std::function<void(MapItem&)>& fn) {
  auto it = map_items.find(obj_type);
  if (it == map_items.end()) return;
  for (MapItem& item : it->second)
    if (Matches(item, uniq_param)) fn(item);
}

void MapObject::StartView(OBJ_TYPE obj_type, int32_t uniq_param) {
  ForEachMatch(obj_type, uniq_param, [](MapItem& item) { item.StartView(); });
}

void MapObject::SetVisible(bool b_visible, OBJ_TYPE obj_type, int32_t uniq_param) {
  ForEachMatch(obj_type, uniq_param, [b_visible](MapItem& item) {
    if (item.instance) item.instance->SetActive(b_visible);
  });
}

// Counts filed items in whatever state. An item left out for want of its template was never filed,
// so it does not raise the total.
int MapObject::GetTotalCount(OBJ_TYPE obj_type) const {
  auto it = map_items.find(obj_type);
  return it == map_items.end() ? 0 : static_cast<int>(it->second.size());
}

int MapObject::GetCount(OBJ_TYPE obj_type, MapItem::STATE state) const {
  auto it = map_items.find(obj_type);
  if (it == map_items.end()) return 0;
  return static_cast<int>(
      std::count_if(it->second.begin(), it->second.end(), [&](const MapItem& i) { return i.state == state; }));
}

void MapObject::EnableCompleteAnim(bool b, const glm::vec3& center_pos) {
  b_complete_anim = b;
  complete_center = center_pos;
  // Restarting the count makes the row begin with its rest phase. Switching the animation off only
  // stops the updates: the treasures stay where the last step put them.
  complete_anim_cnt = 0;
}

void MapObject::UpdateOne() {
  bool taken = false;
  // Check() stands to the left of || so that short-circuiting can't skip it; items after the first
  // one taken are still checked in the same step.
  for (auto& [type, items] : map_items)
    for (MapItem& item : items) taken = item.Check() || taken;
  // One sound per step however many items land on it.
  if (taken && CallbackPlayProgramEffect) CallbackPlayProgramEffect("item_get");
  if (b_complete_anim) UpdateCompleteAnim();
}

void MapObject::UpdateCompleteAnim() {
  auto it = map_items.find(OBJ_TYPE::TREASURE);
  // An empty substitute lets the code below run without adding a TREASURE list to the map.
  std::vector<MapItem> none;
  std::vector<MapItem>& treasures = it == map_items.end() ? none : it->second;
  const int n = static_cast<int>(treasures.size());
  // Rest 20 steps, then hop once over 10, every 30 steps.
  const float a = std::clamp((static_cast<float>(complete_anim_cnt % 30) - 20.0f) / 10.0f, 0.0f, 1.0f);
  // Half a sine wave gives one smooth hop: at count 25, a is 0.5 and hop is 1, so the items peak
  // at 2.5 + 0.75 = 3.25 above the centre. Up to count 20 both are 0.
  const float hop = std::sin(a * glm::pi<float>());
  // The row spans x from -1 to 1 around the centre: five treasures start at -1 and step by 0.5. A
  // single one sits at 0, which also avoids dividing by n - 1 = 0.
  float x = n > 1 ? -1.0f : 0.0f;
  const float dx = n > 1 ? 2.0f / static_cast<float>(n - 1) : 0.0f;
  for (MapItem& item : treasures) {
    if (item.instance) {
      item.instance->SetActive(true);
      item.instance->transform().SetPosition(
          {complete_center.x + x, complete_center.y + 2.5f + hop * 0.75f, complete_center.z});
      item.instance->transform().SetLocalScale(glm::vec3(0.5f));
    }
    // Advances even for a record without an instance, because n counted that record as well.
    x += dx;
  }
  complete_anim_cnt += 1;
}

}  // namespace heist
