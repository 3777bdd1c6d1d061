#pragma once
// The stage's collectable items, as children of the "MapObject" object:
// treasures (taking them all clears the stage) and keys (each unlocks the
// doors of its door index). Items are made from the "SystemCore" resource
// table at the layout nodes, wait hidden until the stage controller shows
// them, are taken when the player comes near, report (type, uniq_param)
// through action_callback, and after a clear hop in a row above the player.
//
// A template that is not loaded leaves that one item out with one log line
// naming the stage layout and the node; the other items are still built.
#include "game/app/KUpdater.h"
#include "game/map/MapItem.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class BasicCharacter;
class GameObject;
class ResourceManager;
class Transform;

class MapObject : public ComponentOf<MapObject, KUpdater> {
 public:
  static constexpr const char* kTypeName = "MapObject";
  static constexpr const char* kTreasureGroup = "treasure";
  static constexpr const char* kKeyGroup = "key";
  static constexpr const char* kKeyName = "key_01";

  enum class OBJ_TYPE : int32_t { NONE = 0, KEY = 1, TREASURE = 2, MAX = 3 };

  // The program effect hook shared by all map objects; the stage controller
  // installs its handler.
  static inline std::function<void(const std::string&)> CallbackPlayProgramEffect = [](const std::string&) {};

  // The treasure template for a node name: the part before the first "-"
  // when it is "tr_02", "tr_03" or "tr_04", else "tr_01".
  static std::string TreasureKey(std::string_view node_name);

  void Setup(std::function<void(OBJ_TYPE, int32_t)> callback);
  void ClearData();
  void AddObject(Transform* current, OBJ_TYPE obj_type, int32_t uniq_param);
  void AddTreasure(ResourceManager* res_man, Transform* current, int32_t uniq_param);
  void AddKey(ResourceManager* res_man, Transform* current, int32_t uniq_param);
  void AddKeyOne(ResourceManager* res_man, Transform* current, int32_t uniq_param);
  // An instance under this object at the target's world pose with its local
  // scale; none (and one log line) when the template is not loaded.
  GameObject* AddInstance(ResourceManager* res_man, Transform* target_transform, const std::string& access_name,
                          const std::string& group);
  // Items of the type whose uniq_param matches (any when uniq_param < 0).
  void StartView(OBJ_TYPE obj_type, int32_t uniq_param);
  void SetVisible(bool b_visible, OBJ_TYPE obj_type, int32_t uniq_param);
  int GetTotalCount(OBJ_TYPE obj_type) const;
  int GetCount(OBJ_TYPE obj_type, MapItem::STATE state) const;
  void EnableCompleteAnim(bool b, const glm::vec3& center_pos);
  void UpdateOne() override;

  std::map<OBJ_TYPE, std::vector<MapItem>> map_items;
  BasicCharacter* pc_character = nullptr;
  std::function<void(OBJ_TYPE, int32_t)> action_callback = [](OBJ_TYPE, int32_t) {};
  bool b_complete_anim = false;
  int32_t complete_anim_cnt = 0;
  glm::vec3 complete_center{0.0f};

 private:
  void UpdateCompleteAnim();
  void Report(OBJ_TYPE obj_type, int32_t uniq_param) const;
  // Files an item whose take is reported as (obj_type, uniq_param).
  void AddItem(GameObject* obj, OBJ_TYPE obj_type, int32_t uniq_param);
  // Never adds a list, so it is safe from a take callback while UpdateOne
  // walks the lists.
  void ForEachMatch(OBJ_TYPE obj_type, int32_t uniq_param, const std::function<void(MapItem&)>& fn);
  static ResourceManager* Manager();
  std::vector<MapItem>& List(OBJ_TYPE obj_type) { return map_items[obj_type]; }
};

}  // namespace heist
