#pragma once
// The standing guard: keeps its place and turns about on a fixed clock,
// facing its set-up direction, then the other way, then back, turning in
// the same sense each time (the other sense for a mirrored layout node).
#include "game/chara/NpcLogic.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace heist {

class NpcLogic001 : public NpcLogic {
 public:
  struct KEY {
    float clock = 0.0f;
    float degrees = 0.0f;
  };
  static constexpr float kCycle = 140.0f;  // clock length of one full turn-about

  static void CreateAnim();
  // The turn angle at a clock value: between two keys the value eases in
  // and out (zero slope at every key).
  static float Evaluate(float clock);
  // The turn angle at `clock`, then the clock one step on (it runs at half
  // the guard speed and wraps every kCycle).
  static float TurnStep(float& clock);

  void Init() override;
  void RunNornal() override;

  static inline std::vector<KEY> rot_anim;
  glm::quat default_rot{1.0f, 0.0f, 0.0f, 0.0f};
  float cnt = 0.0f;
};

}  // namespace heist
