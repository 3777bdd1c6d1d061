#pragma once
// A falling weight: one press of its button drops the weights; for the
// next 60 steps a guard on a marker is crushed, then weights and markers
// vanish for good.
#include "game/gimmick/Gimmick.h"

namespace heist {

class GimmickHeavy : public Gimmick {
 public:
  static constexpr int32_t kFallSteps = 60;
  // The weight lands (and "press" plays) on the 20th step after release.
  static constexpr int32_t kPressAt = kFallSteps - 19;

  const char* KindName() const override { return "heavy"; }
  void OnUpdate() override;
  bool OnTrigger(GameObject* trigger_object, bool bOn) override;
  REACTION OnTarget(GameObject* target_object) override;
  std::optional<std::vector<GameObject*>> CheckOnTarget(glm::vec3 pos) override;

  bool bHeavyOn = false;
  int32_t bHeavyCount = 0;
  std::vector<GameObject*> heavy_list;
};

}  // namespace heist
