/*
 * Turns a key's held state into a first press plus timed repeats, counting calls rather than
 * seconds.
 */
#include "game/camera/KEY_STATE.h"

namespace heist {

bool KEY_STATE::Check(bool held) {
  if (!held) {
    bPress = false;
    return false;
  }
  if (!bPress) {
    bPress = true;
    RepeatCnt = kFirstRepeat;
    return true;
  }
  // Fires at 1, not 0: from 20, nineteen checks count down to 1 and the twentieth fires.
  if (RepeatCnt == 1) {
    RepeatCnt = kRepeat;
    return true;
  }
  --RepeatCnt;
  return false;
}

}  // namespace heist
