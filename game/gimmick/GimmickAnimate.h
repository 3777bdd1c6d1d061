#pragma once
// A pusher (or any animated fixture worked by a button): its parts extend
// ("start" true) while the player holds the button and retract when the
// player leaves. A pusher part's nodes form a push group; a guard standing
// in front of a group, within its reach, is moved half a unit beyond the
// reach.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickAnimate : public Gimmick {
 public:
  // A point this far behind a group's base is out of its reach ...
  static constexpr float kBehind = -0.5f;
  // ... and so is one this far to either side of its axis.
  static constexpr float kHalfWidth = 1.125f;
  // Where a pushed point ends up, in front of the current reach.
  static constexpr float kPushMargin = 0.5f;

  const char* KindName() const override { return "anim"; }
  void OnUpdate() override {}
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
  // The position after every group pushed it; the height is kept.
  glm::vec3 GetOuterPos(glm::vec3 pos) const;

  // For each pusher part: the part and its subtree, depth first.
  std::vector<std::vector<Transform*>> transform_group;

 private:
  static glm::vec3 PushByGroup(const std::vector<Transform*>& group, glm::vec3 c);
};

}  // namespace heist
