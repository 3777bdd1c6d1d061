#pragma once
// The goal panel: stepping on it sets nothing off; the gimmick placer
// reports the arrival to the stage controller.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickGoal : public Gimmick {
 public:
  const char* KindName() const override { return "goal"; }
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
};

}  // namespace heist
