#pragma once
// The wall pieces of the maze, as children of the "MapWall" object.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace heist {

class GameObject;

class MapWall : public ComponentOf<MapWall> {
 public:
  static constexpr const char* kTypeName = "MapWall";

  // An instance of `src_obj` under this object at world `pos`, turned by
  // `rot_y` degrees about `vy`; named `new_name` unless that is empty.
  GameObject* AddParts(const glm::vec3& pos, float rot_y, const GameObject* src_obj, const std::string& new_name = "");
  void ClearData();

  static const FieldList& Fields() {
    static const FieldList fields("vy", &MapWall::vy);
    return fields;
  }

  glm::vec3 vy{0.0f, 1.0f, 0.0f};
};

}  // namespace heist
