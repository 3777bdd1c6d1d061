#pragma once
// A moving floor: always running; a guard on it is carried along the
// floor's forward direction by the stage controller.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickMove : public Gimmick {
 public:
  const char* KindName() const override { return "move"; }
  REACTION OnTarget(GameObject* target_object) override;
};

}  // namespace heist
