#pragma once
// The stage's gimmick placer and dispatcher, on the map root's child
// "MapGimmick". While the stage layout is walked, AddGimmick builds each
// trap node into its gimmick kind with models from the resource table,
// placed as children of this object; door and pusher colliders join the
// wall collision (not fixed, group 1). During play it steps every gimmick,
// tells them when the player steps onto or off their buttons, collects the
// reactions a character's position suffers, pushes positions out of
// pushers, unlocks doors and reports doors opening and the goal reached.
//
// A node whose templates are not all loaded, or an unknown kind, is one log
// line naming the stage and the node; that gimmick is left out whole and
// the rest of the stage builds.
#include "engine/core/Component.h"
#include "game/app/KUpdater.h"
#include "game/gimmick/Gimmick.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class BoxCollider;
class GameObject;
class GameStageConfig;
class ResourceManager;
class Transform;

class MapGimmick : public ComponentOf<MapGimmick, KUpdater> {
 public:
  static constexpr const char* kTypeName = "MapGimmick";

  enum class GIMMICK_TYPE : int32_t {
    TYPE_NONE = 0,
    TYPE_HOLE = 1,
    TYPE_HEAVY = 2,
    TYPE_SPIKE = 3,
    TYPE_LASER = 4,
    TYPE_TURRET = 5,
    TYPE_MOVE = 6,
    TYPE_DOOR = 7,
    TYPE_GOAL = 8,
    TYPE_ANIM = 9,
    TYPE_MAX = 10
  };

  struct REACTION_RESULT {
    Gimmick::REACTION reaction = Gimmick::REACTION::NONE;
    Gimmick* gimmick = nullptr;
    GameObject* tratget_object = nullptr;  // for a moving floor, the floor that carries
  };

  using TriggerCallback = std::function<void(GIMMICK_TYPE)>;

  // Bullets pooled per turret model.
  static constexpr int kBulletsPerTurret = 10;

  static const FieldList& Fields();

  void Setup(GameStageConfig* _game_stage_config, TriggerCallback callback);
  // One game step of every gimmick; the update base calls it, and so may a
  // view that runs the steps itself.
  void UpdateOne() override;
  // Forgets every gimmick, takes the colliders it registered out of the wall
  // collision and destroys every placed model.
  void ClearData();

  void AddGimmick(Transform* node, GIMMICK_TYPE gimmick_type, int uniq_param);
  std::unique_ptr<Gimmick> CreateHole(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateHeavy(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateSpike(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateLaser(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateTurret(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateMove(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateDoor(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateGoal(ResourceManager& res_man, Transform* node);
  std::unique_ptr<Gimmick> CreateAnim(ResourceManager& res_man, Transform* node);
  // An instance of the template under this object at the node's world
  // position and rotation with the node's local scale; none (and the
  // gimmick being built is marked failed) when the template is not loaded.
  GameObject* AddInstance(ResourceManager& res_man, Transform* node, std::string_view access_name,
                          std::string_view group);
  // Every collider of the object's subtree, parent before children.
  static std::vector<BoxCollider*> GetWallCollision(GameObject* obj);

  void UnlockDoor(int uniq_param);
  // Button handling for the player at `pos`; true when something was set off.
  bool CheckTrigger(glm::vec3 pos);
  std::vector<REACTION_RESULT> CheckReaction(glm::vec3 pos, bool bEnemy);
  glm::vec3 GetOuterPos(glm::vec3 pos) const;

  // The text before the first `sep` ("Laser_1-0" -> "Laser_1").
  static std::string FirstPart(std::string_view name, char sep);
  static const char* KindName(GIMMICK_TYPE type);

  std::vector<std::unique_ptr<Gimmick>> gimmick_list;
  GameStageConfig* game_stage_config = nullptr;
  TriggerCallback trigger_callback = [](GIMMICK_TYPE) {};

 private:
  std::unique_ptr<Gimmick> Create(ResourceManager& res_man, Transform* node, GIMMICK_TYPE type);
  // "trigger" / "target" children in child order.
  static std::vector<Transform*> ChildrenNamed(Transform* node, std::string_view name);
  // One instance on each `child` child of the node, in child order, into `list`.
  void AddOnChildren(ResourceManager& res_man, Transform* node, std::string_view child, std::string_view access_name,
                     std::string_view group, std::vector<GameObject*>& list);
  void RegisterColliders(GameObject* target);
  void DropInstances();
  void WarnIfIdle(const Gimmick& g, GIMMICK_TYPE type, const std::string& node_name) const;
  std::string StageId() const;

  // While one gimmick is built: what it placed so far and why it failed.
  std::vector<GameObject*> pending_;
  std::string failure_;
  std::vector<const BoxCollider*> registered_;
};

}  // namespace heist
