/*
 * Runs a one-shot countdown: OnTrigger shows the weights and starts it, OnUpdate counts it down,
 * and CheckOnTarget reports targets only while it runs. bHeavyOn stays set afterwards, so a later
 * trigger changes nothing.
 */
#include "game/gimmick/GimmickHeavy.h"

#include "engine/core/GameObject.h"

namespace heist {

bool GimmickHeavy::OnTrigger(GameObject*, bool bOn) {
  if (bHeavyOn) return false;
  EnableTriggerButton(bOn);
  for (GameObject* w : heavy_list)
    if (w) w->SetActive(true);
  bHeavyOn = true;
  bHeavyCount = kFallSteps;
  return true;
}

void GimmickHeavy::OnUpdate() {
  if (!bHeavyOn || bHeavyCount <= 0) return;
  // Tested before the decrement: the first update sees 60, so the 20th sees 41.
  if (bHeavyCount == kPressAt) PlayProgramEffect("press");
  bHeavyCount -= 1;
  if (bHeavyCount != 0) return;
  for (GameObject* w : heavy_list)
    if (w) w->SetActive(false);
  for (GameObject* t : target_list)
    if (t) t->SetActive(false);
}

Gimmick::REACTION GimmickHeavy::OnTarget(GameObject*) { return REACTION::PRESS_DIE; }

std::optional<std::vector<GameObject*>> GimmickHeavy::CheckOnTarget(glm::vec3 pos) {
  if (!bHeavyOn || bHeavyCount == 0) return std::nullopt;
  return SubCheckOnTarget(pos);
}

}  // namespace heist
