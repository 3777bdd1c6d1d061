/*
 * Places floor tiles as children of this object's transform, so that ClearData can remove them
 * without keeping a list.
 */
#include "game/map/MapFloor.h"

#include "engine/core/Engine.h"
#include "game/app/TransformUtil.h"

namespace heist {

GameObject* MapFloor::AddParts(const glm::vec3& pos, const GameObject* src_obj) {
  if (!src_obj) return nullptr;
  return engine().Instantiate(*src_obj, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
}

void MapFloor::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
