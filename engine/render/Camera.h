#pragma once
// A perspective camera looking along its object's forward. Enabled cameras
// draw in order of `depth`, lower first, over the whole screen. Prefab
// fields: "fov" (vertical degrees), "near", "far", "clear_color",
// "clear" (false: keep the colour, clear depth only), "depth".
#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace heist {

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";

  float fov = 60.0f;
  float near = 0.3f;
  float far = 1000.0f;
  glm::vec4 clear_color{0.12f, 0.13f, 0.16f, 1.0f};
  bool clear = true;
  int depth = 0;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;

  // Screen pixels of a world point (origin bottom-left) with z the distance
  // in front of the camera (negative behind it), for the engine's screen.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, const glm::vec2& screen) const;
  // The ray from the camera through a screen pixel (z ignored).
  Ray ScreenPointToRay(const glm::vec3& screen_point) const;
  Ray ScreenPointToRay(const glm::vec3& screen_point, const glm::vec2& screen) const;

  // Enabled cameras of the engine's scenes, by depth, scene order on ties.
  static std::vector<Camera*> AllCameras(Engine& engine);
  // The first of AllCameras, or none.
  static Camera* Main(Engine& engine);

  static const FieldList& Fields();

 private:
  glm::vec2 EngineScreen() const;
};

}  // namespace heist
