#pragma once
// A pit hole: open while the player stands on one of its buttons and for a
// few steps after; a guard on an open hole falls.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickHole : public Gimmick {
 public:
  // Steps after the player leaves the button until the hole closes.
  static constexpr int32_t kCloseDelay = 4;

  const char* KindName() const override { return "hole"; }
  void OnUpdate() override;
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
  REACTION OnTarget(GameObject* target_object) override;
  // Sets "open" on the animators of every hole model.
  void OpenHole(bool b);

  bool bOpen = false;
  int32_t cnt_close = 0;  // 0 = no closing pending
};

}  // namespace heist
