#pragma once
// Keeps the background under the point the main camera looks at: every
// frame, after all other updates, the object moves to where the camera's
// view axis meets the floor plane (the origin when there is no camera or
// the axis never meets it).
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace heist {

class MapUnderBG : public ComponentOf<MapUnderBG> {
 public:
  static constexpr const char* kTypeName = "MapUnderBG";

  void OnEnable() override;
  void OnDisable() override;
  // The per-frame placement; the engine runs it after the late updates.
  void Step();

  static const FieldList& Fields() {
    static const FieldList fields("down_vec", &MapUnderBG::down_vec);
    return fields;
  }

  glm::vec3 down_vec{0.0f, -1.0f, 0.0f};

 private:
  int hook_id_ = 0;
};

}  // namespace heist
