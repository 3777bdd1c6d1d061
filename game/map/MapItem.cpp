#include "game/map/MapItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/chara/BasicCharacter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace heist {

void MapItem::StartView() {
  if (state != STATE::NONE) return;
  state = STATE::STAY;
  if (instance) instance->SetActive(true);
}

bool MapItem::Check() {
  if (!pc_character || !pc_character->model || !instance) return false;
  if (state == STATE::NONE || state == STATE::HIDE) return false;
  if (state == STATE::STAY) {
    const glm::vec3 pc = pc_character->model->transform().position();
    if (glm::distance(pc, instance->transform().position()) >= kTakeDistance) return false;
    // The take starts on the step of contact.
    state = STATE::MOVE;
    move_val = 0.0f;
  }
  return StepMove();
}

bool MapItem::StepMove() {
  Transform& t = instance->transform();
  const glm::vec3 p = t.position();
  const glm::vec3 q = pc_character->model->transform().position();
  const float s = std::sin(move_val * glm::pi<float>());
  // 30 % of the way per step towards a point one unit in front of the
  // player, on a hop that rises to 2 and lands at 0.
  t.SetPosition({p.x + (q.x - p.x) * 0.3f, 2.0f * s, p.z + (q.z - 1.0f - p.z) * 0.3f});
  t.SetRotation(t.rotation() * BasicCharacter::Yaw(6.0f));
  if (sub_instance) {
    Transform& st = sub_instance->transform();
    st.SetPosition(st.position() - glm::vec3(0.0f, 0.1f, 0.0f));
  }
  move_val += kMoveStep;
  // Thirty float additions of 1/30 can land a hair below 1; half a step of
  // slack keeps the take at exactly 30 steps.
  if (move_val < 1.0f - kMoveStep * 0.5f) return false;
  state = STATE::HIDE;
  instance->SetActive(false);
  if (sub_instance) sub_instance->SetActive(false);
  if (callback) callback();
  return true;
}

}  // namespace heist
