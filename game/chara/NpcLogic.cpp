/*
 * Works out where a guard wants to be next. The walks move character->next_pos by at most one
 * CalcMove step per call and leave the model itself alone, so a caller can still replace the
 * request.
 */
#include "game/chara/NpcLogic.h"

#include "game/chara/BasicCharacter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

glm::vec3 NpcLogic::CalcMove(const glm::vec3& start_pos, const glm::vec3& target_pos, float speed) {
  if (speed > 0.01f) speed *= enemy_speed;
  float d = glm::distance(target_pos, start_pos);
  // Also covers start equal to target: d is then 0, below any positive speed, and the division is
  // not reached.
  if (d < speed) return target_pos;
  return start_pos + speed * (target_pos - start_pos) / d;
}

void NpcLogic::RunChase(const glm::vec3& chase_pos, bool b_chase_wait, float wait_t) {
  if (!character) return;
  float speed = b_chase_wait ? kCreepSpeed : kRunSpeed;
  if (slow_mode) speed *= 0.2f;
  character->next_pos = CalcMove(character->next_pos, chase_pos, speed);
  // At wait_t 0.875 hop is 0.5 and the height is 2; up to 0.75 it stays 0. At 1 the sine may round
  // to just below zero, which abs keeps from sinking the guard.
  float hop = std::max(0.0f, (wait_t - 0.75f) * 4.0f);
  character->next_pos.y = std::abs(std::sin(hop * glm::pi<float>())) * 2.0f;
}

bool NpcLogic::PatrolWalk(const glm::vec3& target) {
  const glm::vec3 m = CalcMove(character->next_pos, target, kWalkSpeed);
  const bool ended = glm::distance(m, character->next_pos) < 0.01f;
  character->next_pos = m;
  return ended;
}

bool NpcLogic::PatrolWait(int32_t& wait_cnt) {
  wait_cnt += 1;
  // At enemy_speed 1 the 31st call ends the wait, at 2 the 16th.
  if (enemy_speed * static_cast<float>(wait_cnt) <= kWait) return false;
  wait_cnt = 0;
  return true;
}

void NpcLogic::RunRecover(const glm::vec3& recover_pos) {
  if (!character) return;
  character->next_pos = CalcMove(character->next_pos, recover_pos, kWalkSpeed);
}

}  // namespace heist
