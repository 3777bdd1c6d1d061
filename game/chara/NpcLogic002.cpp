#include "game/chara/NpcLogic002.h"

#include "game/chara/BasicCharacter.h"

#include <glm/geometric.hpp>

namespace heist {

// The step that would move less than 0.01 ends the walk, so a guard held
// short of its target by a wall never starts waiting.
void NpcLogic002::RunNornal() {
  if (!character) return;
  switch (sub_state) {
    case SUB_STATE::MOVE: {
      glm::vec3 target = pos_index == 0 ? start_pos : end_pos;
      glm::vec3 m = CalcMove(character->next_pos, target, kWalkSpeed);
      if (glm::distance(m, character->next_pos) < 0.01f) sub_state = SUB_STATE::WAIT;
      character->next_pos = m;
      break;
    }
    case SUB_STATE::WAIT:
      wait_cnt += 1;
      if (enemy_speed * static_cast<float>(wait_cnt) > kWait) {
        sub_state = SUB_STATE::MOVE;
        wait_cnt = 0;
        pos_index = 1 - pos_index;
      }
      break;
  }
}

}  // namespace heist
