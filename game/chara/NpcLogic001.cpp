/*
 * Turns a standing guard by sampling one key table, shared by all guards, each step and applying
 * the angle to the rotation its body held at Init.
 */
#include "game/chara/NpcLogic001.h"

#include "engine/core/Transform.h"
#include "game/chara/BasicCharacter.h"

#include <glm/common.hpp>

namespace heist {

void NpcLogic001::CreateAnim() {
  if (!rot_anim.empty()) return;
  // Clocks must rise strictly, since Evaluate divides by the gap between neighbours.
  rot_anim = {{0, 0}, {60, 0}, {65, 90}, {70, 180}, {130, 180}, {135, 270}, {140, 360}};
}

float NpcLogic001::Evaluate(float clock) {
  if (rot_anim.empty()) return 0.0f;
  if (clock <= rot_anim.front().clock) return rot_anim.front().degrees;
  for (size_t i = 1; i < rot_anim.size(); ++i) {
    const KEY& a = rot_anim[i - 1];
    const KEY& b = rot_anim[i];
    if (clock > b.clock) continue;
    float u = glm::clamp((clock - a.clock) / (b.clock - a.clock), 0.0f, 1.0f);
    // Clock 61.25 gives u = 0.25 and about 14 degrees, not the linear 22.5.
    return a.degrees + (b.degrees - a.degrees) * (3.0f * u * u - 2.0f * u * u * u);
  }
  return rot_anim.back().degrees;
}

float NpcLogic001::TurnStep(float& clock) {
  const float a = Evaluate(clock);
  clock += enemy_speed * 0.5f;
  // Keeps the overshoot; 360 degrees at the end matches 0 at the start, so the wrap shows no jump.
  if (clock > kCycle) clock -= kCycle;
  return a;
}

void NpcLogic001::Init() {
  CreateAnim();
  if (character) default_rot = character->next_rotation;
}

void NpcLogic001::RunNornal() {
  if (!character) return;
  float a = TurnStep(cnt);
  if (target_transform && target_transform->localScale().x < 0.0f) a = -a;
  // Starting from default_rot each step keeps rounding errors from building up.
  character->next_rotation = default_rot * BasicCharacter::Yaw(a);
}

}  // namespace heist
