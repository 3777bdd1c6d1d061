#include "game/gimmick/GimmickHole.h"

namespace heist {

// Re-entering before the hole closed cancels the pending close and opens
// nothing again: a second button of the same hole reports false.
bool GimmickHole::OnTrigger(GameObject*, bool bOn) {
  EnableTriggerButton(bOn);
  if (!bOn) {
    cnt_close = kCloseDelay;
    return false;
  }
  cnt_close = 0;
  if (bOpen) return false;
  OpenHole(true);
  bOpen = true;
  return true;
}

void GimmickHole::OnUpdate() {
  if (cnt_close <= 0) return;
  cnt_close -= 1;
  if (cnt_close == 0) {
    OpenHole(false);
    bOpen = false;
  }
}

Gimmick::REACTION GimmickHole::OnTarget(GameObject*) { return bOpen ? REACTION::FALL_DIE : REACTION::NONE; }

void GimmickHole::OpenHole(bool b) {
  for (GameObject* t : target_list) SetAnimBool(t, "open", b);
}

}  // namespace heist
