/*
 * Moves a guard along pos_list by alternating walks and waits, picking the next index only when a
 * wait ends.
 */
#include "game/chara/NpcLogic003.h"

namespace heist {

void NpcLogic003::RunNornal() {
  // A turn at either end steps to a neighbour, so the list needs at least two places.
  if (!character || pos_list.size() <= 1) return;
  const int32_t n = static_cast<int32_t>(pos_list.size());
  switch (sub_state) {
    case SUB_STATE::MOVE:
      if (PatrolWalk(pos_list[static_cast<size_t>(pos_index)])) sub_state = SUB_STATE::WAIT;
      break;
    case SUB_STATE::WAIT: {
      if (!PatrolWait(wait_cnt)) break;
      sub_state = SUB_STATE::MOVE;
      // With n = 3 the index runs 0, 1, 2, 1, 0, 1: a = 3 turns back to 1, and a = -1 turns
      // forward to 1.
      int32_t a = pos_index + mov_dir;
      if (a >= n) {
        mov_dir = -1;
        a = pos_index - 1;
      } else if (a < 0) {
        mov_dir = 1;
        a = 1;
      }
      pos_index = a;
      break;
    }
  }
}

}  // namespace heist
