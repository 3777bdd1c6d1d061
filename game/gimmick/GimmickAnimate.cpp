#include "game/gimmick/GimmickAnimate.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace heist {

bool GimmickAnimate::OnTrigger(GameObject*, bool bOn) {
  EnableTriggerButton(bOn);
  for (GameObject* t : target_list) SetAnimBool(t, "start", bOn);
  return true;
}

glm::vec3 GimmickAnimate::GetOuterPos(glm::vec3 pos) const {
  glm::vec3 c = pos;
  for (const auto& group : transform_group)
    if (!group.empty() && group.front()) c = PushByGroup(group, c);
  return {c.x, pos.y, c.z};
}

// The reach is measured from the group's first node along its facing, so a
// part whose children slide forward pushes as far as its furthest child.
glm::vec3 GimmickAnimate::PushByGroup(const std::vector<Transform*>& group, glm::vec3 c) {
  const Transform* first = group.front();
  glm::vec3 f = first->forward();
  glm::vec3 b = first->position();
  float m = 0.0f;
  for (const Transform* node : group)
    if (node) m = std::max(m, glm::dot(f, node->position() - b));
  float u = glm::dot(f, c - b);
  if (u <= kBehind) return c;
  glm::vec3 s{f.z, 0.0f, -f.x};
  float t = glm::dot(s, c - b);
  if (t <= -kHalfWidth || t >= kHalfWidth) return c;
  if (u < m + kPushMargin) c = b + s * t + f * (m + kPushMargin);
  return c;
}

}  // namespace heist
