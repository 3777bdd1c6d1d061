#pragma once
// Floor tiles of the maze, as children of the "MapFloor" object. The maze
// builder uses the single plane of LergeFloor instead; tiles are for
// callers that want them.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace heist {

class GameObject;

class MapFloor : public ComponentOf<MapFloor> {
 public:
  static constexpr const char* kTypeName = "MapFloor";

  // An instance of `src_obj` under this object at world `pos`, unrotated.
  GameObject* AddParts(const glm::vec3& pos, const GameObject* src_obj);
  void ClearData();
};

}  // namespace heist
