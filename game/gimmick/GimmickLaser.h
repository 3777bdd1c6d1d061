#pragma once
// A fixed laser beam of 2, 6 or 10 units along the model's local x axis,
// always on, deadly to guards and the player alike. The beam is tested as
// a row of spheres one unit apart; their world places are worked out on
// the first test, so the model must stay where it was placed.
#include "game/gimmick/Gimmick.h"

#include <map>

namespace heist {

class GimmickLaser : public Gimmick {
 public:
  enum class LASER_SIZE : int32_t { SIZE_1 = 0, SIZE_3 = 1, SIZE_5 = 2 };

  // A character nearer than this to a check point is hit.
  static constexpr float kHitRadius = 0.55f;

  const char* KindName() const override { return "laser"; }
  bool IsEnemyOnly() const override { return false; }
  REACTION OnTarget(GameObject* target_object) override;
  std::optional<std::vector<GameObject*>> CheckOnTarget(glm::vec3 pos) override;

  void SetupBasePosList();
  void SetupPosList();
  // Half the beam's length in whole units: 1, 3 or 5.
  static int HalfLength(LASER_SIZE size);

  LASER_SIZE laser_size = LASER_SIZE::SIZE_1;
  std::optional<std::vector<glm::vec3>> check_pos_list;
  static inline std::map<LASER_SIZE, std::vector<glm::vec3>> base_pos_list;
};

}  // namespace heist
