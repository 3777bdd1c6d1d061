#pragma once
// The guard that walks back and forth between its layout node and one
// patrol point, waiting at each end.
#include "game/chara/NpcLogic.h"

#include <cstdint>

namespace heist {

class NpcLogic002 : public NpcLogic {
 public:
  enum class SUB_STATE : int32_t { WAIT = 0, MOVE = 1 };

  void RunNornal() override;

  SUB_STATE sub_state = SUB_STATE::WAIT;
  int32_t wait_cnt = 0;
  int32_t pos_index = 0;  // 0: heading for start_pos, 1: for end_pos
  glm::vec3 start_pos{0.0f};
  glm::vec3 end_pos{0.0f};
};

}  // namespace heist
