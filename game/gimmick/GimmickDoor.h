#pragma once
// A locked door: its model is its only button and its only target. Once
// its key is taken (bLock cleared by the placer) it opens the next time
// the player walks up to it; its colliders block movement and sight until
// the opening animation moves them away.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickDoor : public Gimmick {
 public:
  // The zone reaches further along z, where the door's leaf spans.
  static constexpr double kZoneX = 1.5;
  static constexpr double kZoneZ = 2.5;

  const char* KindName() const override { return "door"; }
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
  std::vector<GameObject*> CheckOnTrigger(glm::vec3 pos) const override;

  bool bLock = true;
  bool bOpen = false;
};

}  // namespace heist
