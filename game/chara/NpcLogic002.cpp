/*
 * Alternates a wait with a walk to one of two points, one action per call.
 */
#include "game/chara/NpcLogic002.h"

namespace heist {

void NpcLogic002::RunNornal() {
  if (!character) return;
  switch (sub_state) {
    case SUB_STATE::MOVE:
      if (PatrolWalk(pos_index == 0 ? start_pos : end_pos)) sub_state = SUB_STATE::WAIT;
      break;
    case SUB_STATE::WAIT:
      if (!PatrolWait(wait_cnt)) break;
      sub_state = SUB_STATE::MOVE;
      // Flips 0 and 1. The start state is WAIT with index 0, so the first walk heads for end_pos.
      pos_index = 1 - pos_index;
      break;
  }
}

}  // namespace heist
