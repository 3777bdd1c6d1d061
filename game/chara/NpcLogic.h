#pragma once
// The movement base of a guard: the move-towards step and the chase and
// return walks that every patrol variant shares. The variants override
// Init and RunNornal (one patrol step, run while the guard is not chasing
// or returning).
#include <glm/vec3.hpp>

#include <cstdint>

namespace heist {

class BasicCharacter;
class Transform;

class NpcLogic {
 public:
  // Copied from the stage configuration when a stage starts; scales every
  // guard's walking, waiting and turning alike.
  static inline float enemy_speed = 1.0f;
  // Debug switch: chases at a fifth of their speed.
  static inline bool slow_mode = false;

  static constexpr float kWalkSpeed = 0.13333334f;
  static constexpr float kRunSpeed = 0.18333334f;
  static constexpr float kCreepSpeed = 0.001f;
  // Steps of waiting at a patrol place, scaled by enemy_speed, that must be
  // exceeded before the walk goes on.
  static constexpr float kWait = 30.0f;

  virtual ~NpcLogic() = default;
  virtual void Init() {}
  virtual void RunNornal() {}

  // Runs at chase_pos: a creep while the guard is still surprised, with a
  // hop of height 2 over the last quarter of the surprise (wait_t 0.75..1).
  void RunChase(const glm::vec3& chase_pos, bool b_chase_wait, float wait_t);
  void RunRecover(const glm::vec3& recover_pos);
  // One step of `speed` from start_pos towards target_pos, landing on the
  // target when it is nearer than a step. Speeds above 0.01 are scaled by
  // enemy_speed; the surprise creep is not.
  static glm::vec3 CalcMove(const glm::vec3& start_pos, const glm::vec3& target_pos, float speed);

  // The walking guards' two sub-steps. PatrolWalk moves next_pos a walking
  // step towards `target` and is true when that step moved less than 0.01
  // (the walk has ended; a guard held short of its target by a wall never
  // ends it). PatrolWait counts one step and is true once the wait is over,
  // resetting the count.
  bool PatrolWalk(const glm::vec3& target);
  static bool PatrolWait(int32_t& wait_cnt);

  BasicCharacter* character = nullptr;
  Transform* target_transform = nullptr;  // the guard's layout node
};

}  // namespace heist
