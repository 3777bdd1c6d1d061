#pragma once
// Base of every trap and interactive fixture of a stage. A gimmick is a
// plain object (not a component) that the gimmick placer builds from a
// stage layout node: it owns no scene objects, it only points at its
// buttons (trigger_list) and working objects (target_list), which are
// instances under the placer's "MapGimmick" object and live exactly as
// long as the gimmick does.
//
// The placer tells it when the player steps onto or off its buttons
// (OnTrigger), steps it once per game step (OnUpdate) and asks, for a
// character's position, which targets are touched (CheckOnTarget) and what
// each touch does (OnTarget).
#include "game/gimmick/GimmickShareData.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace heist {

class GameObject;
class Transform;

class Gimmick {
 public:
  enum class REACTION : int32_t {
    NONE = 0,
    FALL_DIE = 1,
    GUN_DIE = 2,
    PRESS_DIE = 3,
    SPIKE_DIE = 4,
    STOP_DIE = 5,
    FOURCE_MOVE = 6,
    MAX = 7
  };

  // Half sides of the square zone around a button that counts as on it.
  static constexpr double kTriggerZone = 1.5;

  virtual ~Gimmick() = default;

  // A short lower-case name of the kind ("hole", "door" ...) for log lines.
  virtual const char* KindName() const { return "gimmick"; }

  // Virtual operations in the order the kinds override them.
  virtual bool IsEnemyOnly() const { return true; }
  virtual void OnUpdate() {}
  // bOn true: the player has just entered the zone of `trigger_object`;
  // false: the player has just left every button (trigger_object none).
  // The result says whether something was set off.
  virtual bool OnTrigger(GameObject* trigger_object, bool bOn);
  virtual REACTION OnTarget(GameObject* target_object);
  virtual std::vector<GameObject*> CheckOnTrigger(glm::vec3 pos) const;
  // None when the gimmick cannot touch anybody now; otherwise the touched
  // targets (possibly none of them).
  virtual std::optional<std::vector<GameObject*>> CheckOnTarget(glm::vec3 pos);
  virtual bool CheckTargetOne(const GameObject* target, glm::vec3 pos) const;

  std::vector<GameObject*> SubCheckOnTarget(glm::vec3 pos) const;
  // Shows each button's child "on" (b) or "off" (!b) and hides the other.
  void EnableTriggerButton(bool b);

  static void ResetShareData();

  bool bEnterTriger = false;
  Transform* target_transform = nullptr;
  std::vector<GameObject*> trigger_list;
  std::vector<GameObject*> target_list;
  int32_t uniq_param = -1;
  std::function<void()> action_callback = [] {};

  // Named program effects ("press") go here; nothing happens until the
  // stage controller installs its handler.
  static inline std::function<void(const std::string&)> CallbackPlayProgramEffect = [](const std::string&) {};
  // None until ResetShareData.
  static inline std::unique_ptr<GimmickShareData> share_data;

 protected:
  // Sets a boolean parameter on every animator of the object's subtree.
  static void SetAnimBool(GameObject* root, const char* name, bool value);
  static void PlayProgramEffect(const std::string& name);
  // Buttons whose world position is within the half sides along x and z.
  std::vector<GameObject*> ButtonsWithin(glm::vec3 pos, double half_x, double half_z) const;
};

}  // namespace heist
