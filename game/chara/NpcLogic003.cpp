/*
 * Each call runs either the walk or the wait, and a finished wait picks the next index before
 * walking resumes.
 */
#include "game/chara/NpcLogic003.h"

namespace heist {

// With n = 3 the index runs 0, 1, 2, 1, 0; with n = 1 the result would be -1 or 1, both out of
// range, hence the caller's size check.
int32_t NpcLogic003::NextPlace(int32_t index, int32_t& dir, int32_t n) {
  const int32_t a = index + dir;
  if (a >= n) {
    dir = -1;
    return index - 1;
  }
  if (a < 0) {
    dir = 1;
    return 1;
  }
  return a;
}

void NpcLogic003::RunNornal() {
  if (!character || pos_list.size() <= 1) return;
  const int32_t n = static_cast<int32_t>(pos_list.size());
  switch (sub_state) {
    case SUB_STATE::MOVE:
      if (PatrolWalk(pos_list[static_cast<size_t>(pos_index)])) sub_state = SUB_STATE::WAIT;
      break;
    case SUB_STATE::WAIT: {
      if (!PatrolWait(wait_cnt)) break;
      sub_state = SUB_STATE::MOVE;
      pos_index = NextPlace(pos_index, mov_dir, n);
      break;
    }
  }
}

}  // namespace heist
