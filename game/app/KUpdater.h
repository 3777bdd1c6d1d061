#pragma once
// Base of every component that runs fixed-rate game steps. Each frame turns
// into one to six steps (by frame rate) so game time runs at 60 steps per
// second down to about 11 frames per second. A process-wide lock counter
// suspends the steps (not the late phase) while a system popup is open.
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>

namespace heist {

class KUpdater : public Component {
 public:
  static void SetSysLock(bool b);
  static bool IsSysLock();
  static int32_t syslock_cnt();
  static void ResetSysLock();  // tests only

  // Steps for a frame lasting `frame_seconds`.
  static int CallCountFor(float frame_seconds);
  int GetCallCount() const;
  void CallUpdate(const std::function<void()>& f) const;

  void Update() override;
  void LateUpdate() override;

 protected:
  virtual void UpdatePrev() {}
  virtual void UpdateOne() {}
  virtual void UpdateLast() {}
  virtual void LateUpdateOne() {}
  virtual void LateUpdateLast() {}
};

}  // namespace heist
