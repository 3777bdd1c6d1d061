/*
 * Instantiates wall pieces from a source object as children of this one, and clears them all
 * together.
 */
#include "game/map/MapWall.h"

#include "engine/core/Engine.h"
#include "game/app/TransformUtil.h"

#include <glm/gtc/quaternion.hpp>

namespace heist {

GameObject* MapWall::AddParts(const glm::vec3& pos, float rot_y, const GameObject* src_obj,
                              const std::string& new_name) {
  if (!src_obj) return nullptr;
  // angleAxis needs a unit axis; normalizing allows a vy of other lengths, but it must not be
  // zero.
  glm::quat rot = glm::angleAxis(glm::radians(rot_y), glm::normalize(vy));
  GameObject* obj = engine().Instantiate(*src_obj, pos, rot, transform());
  if (!new_name.empty()) obj->SetName(new_name);
  return obj;
}

void MapWall::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
