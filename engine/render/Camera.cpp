#include "engine/render/Camera.h"

#include "engine/core/Engine.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

namespace {

// A minimised window has a 0 x 0 screen; a 1-pixel one keeps every answer
// finite (and glm's projection from asserting on a NaN aspect).
glm::vec2 UsableScreen(const glm::vec2& screen) {
  return {screen.x >= 1.0f ? screen.x : 1.0f, screen.y >= 1.0f ? screen.y : 1.0f};
}

}  // namespace

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = *transform();
  glm::vec3 eye = t.position();
  // Left-handed, so +X of the world shows on the right of the screen.
  return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) aspect = 1.0f;
  return glm::perspectiveLH_NO(glm::radians(fov), aspect, near, far);
}

glm::vec2 Camera::EngineScreen() const {
  const Input& in = engine().input();
  return {static_cast<float>(in.screenWidth), static_cast<float>(in.screenHeight)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const { return WorldToScreenPoint(world, EngineScreen()); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, const glm::vec2& given) const {
  const glm::vec2 screen = UsableScreen(given);
  glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
  glm::vec4 clip = projectionMatrix(screen.x / screen.y) * view;
  // A point on the camera plane has no projection; keep it finite.
  float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
  glm::vec2 ndc{clip.x / w, clip.y / w};
  return {(ndc.x * 0.5f + 0.5f) * screen.x, (ndc.y * 0.5f + 0.5f) * screen.y, view.z};
}

Ray Camera::ScreenPointToRay(const glm::vec3& p) const { return ScreenPointToRay(p, EngineScreen()); }

Ray Camera::ScreenPointToRay(const glm::vec3& p, const glm::vec2& given) const {
  const glm::vec2 screen = UsableScreen(given);
  glm::mat4 inv = glm::inverse(projectionMatrix(screen.x / screen.y) * viewMatrix());
  glm::vec2 ndc{p.x / screen.x * 2.0f - 1.0f, p.y / screen.y * 2.0f - 1.0f};
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  glm::vec3 near_point = glm::vec3(a) / a.w, far_point = glm::vec3(b) / b.w;
  return {near_point, glm::normalize(far_point - near_point)};
}

namespace {

int CameraKind(const Component* c) { return dynamic_cast<const Camera*>(c) ? 0 : -1; }

}  // namespace

std::vector<Camera*> Camera::AllCameras(Engine& engine) {
  std::vector<Camera*> cams;
  for (const Engine::Tagged& t : engine.ActiveByKind(&CameraKind)) cams.push_back(static_cast<Camera*>(t.component));
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cams;
}

Camera* Camera::Main(Engine& engine) {
  // Called every frame by game code: the first of the lowest depth, without
  // building the sorted list.
  Camera* best = nullptr;
  for (const Engine::Tagged& t : engine.ActiveByKind(&CameraKind)) {
    auto* cam = static_cast<Camera*>(t.component);
    if (!best || cam->depth < best->depth) best = cam;
  }
  return best;
}

const FieldList& Camera::Fields() {
  static const FieldList fields("fov", &Camera::fov, "near", &Camera::near, "far", &Camera::far, "clear_color",
                                &Camera::clear_color, "clear", &Camera::clear, "depth", &Camera::depth);
  return fields;
}

}  // namespace heist
