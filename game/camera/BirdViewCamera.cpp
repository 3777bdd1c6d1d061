/*
 * Keeps a camera at the target's position plus view_vec, turned towards the target; without a
 * target it stays where it is.
 */
#include "game/camera/BirdViewCamera.h"

#include "engine/core/Transform.h"

namespace heist {

const FieldList& BirdViewCamera::Fields() {
  static const FieldList fields("view_vec", &BirdViewCamera::view_vec);
  return fields;
}

void BirdViewCamera::UpdateMove() {
  if (!target) return;
  const glm::vec3 p = target->position();
  transform()->SetPosition(p + view_vec);
  transform()->LookAt(p);
}

}  // namespace heist
