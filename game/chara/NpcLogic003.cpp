#include "game/chara/NpcLogic003.h"

#include "game/chara/BasicCharacter.h"

#include <glm/geometric.hpp>

namespace heist {

void NpcLogic003::RunNornal() {
  if (!character || pos_list.size() <= 1) return;
  const int32_t n = static_cast<int32_t>(pos_list.size());
  switch (sub_state) {
    case SUB_STATE::MOVE: {
      glm::vec3 m = CalcMove(character->next_pos, pos_list[static_cast<size_t>(pos_index)], kWalkSpeed);
      if (glm::distance(m, character->next_pos) < 0.01f) sub_state = SUB_STATE::WAIT;
      character->next_pos = m;
      break;
    }
    case SUB_STATE::WAIT: {
      wait_cnt += 1;
      if (enemy_speed * static_cast<float>(wait_cnt) <= kWait) break;
      sub_state = SUB_STATE::MOVE;
      wait_cnt = 0;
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
