/*
 * Places a developer camera on each Update, either over target_object or on a block grid stepped
 * by the arrow keys, leaving its height untouched.
 */
#include "game/camera/DebugTopView.h"

#include "engine/core/Engine.h"

namespace heist {

void DebugTopView::Update() {
  Transform* t = transform();
  glm::vec3 pos = t->position();
  if (target_object) {
    const glm::vec3 p = target_object->transform().position();
    t->SetPosition({p.x, pos.y, p.z});
    return;
  }
  const Input& input = engine().input();
  if (upKey.Check(input)) BlockZ -= 1;
  if (downKey.Check(input)) BlockZ += 1;
  if (leftKey.Check(input)) BlockX -= 1;
  if (rightKey.Check(input)) BlockX += 1;
  // BlockZ grows towards -Z: block (3, 2) lands at x = 6.5 and z = -4.5.
  t->SetPosition(
      {static_cast<float>(BlockX) * kBlockSize + 0.5f, pos.y, -0.5f - static_cast<float>(BlockZ) * kBlockSize});
}

}  // namespace heist
