#pragma once
// The guard that walks a chain of places (its layout node, then the patrol
// points in child order) to the end and back, waiting at every place.
#include "game/chara/NpcLogic.h"

#include <cstdint>
#include <vector>

namespace heist {

class NpcLogic003 : public NpcLogic {
 public:
  enum class SUB_STATE : int32_t { WAIT = 0, MOVE = 1 };

  void RunNornal() override;
  // The place after `index` in a chain of `n` places walked to the end and
  // back; `dir` (+1 or -1) turns round at either end.
  static int32_t NextPlace(int32_t index, int32_t& dir, int32_t n);

  SUB_STATE sub_state = SUB_STATE::WAIT;
  int32_t wait_cnt = 0;
  std::vector<glm::vec3> pos_list;
  int32_t pos_index = 0;  // the place being headed for
  int32_t mov_dir = 1;    // +1 forwards along the list, -1 backwards
};

}  // namespace heist
