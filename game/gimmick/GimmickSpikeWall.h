#pragma once
// A spike wall: always armed, and the only simple trap that also
// defeats the player.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickSpikeWall : public Gimmick {
 public:
  const char* KindName() const override { return "spike"; }
  bool IsEnemyOnly() const override { return false; }
  REACTION OnTarget(GameObject* target_object) override;
};

}  // namespace heist
