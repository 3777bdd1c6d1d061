#pragma once
// A movement imposed on a guard from outside its brain (a pusher shoving
// it): for `cnt` steps the guard's requested position is replaced by
// f_move of the position it held before the step. The defaults hold the
// guard in place for one step.
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace heist {

struct NpcAIInterrupt {
  int32_t cnt = 1;
  std::function<glm::vec3(const glm::vec3&)> f_move = [](const glm::vec3& p) { return p; };
};

}  // namespace heist
