/*
 * While enabled, runs a frame hook that projects the main camera's view axis onto the plane y = 0
 * and moves this object there.
 */
#include "game/map/MapUnderBG.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace heist {

void MapUnderBG::OnEnable() {
  // An id of 0 means no hook is registered, so enabling twice can't add a second one.
  if (hook_id_ == 0) hook_id_ = engine().AddFrameHook(Engine::Phase::PostLateUpdate, [this] { Step(); });
}

void MapUnderBG::OnDisable() {
  if (hook_id_ != 0) engine().RemoveFrameHook(hook_id_);
  hook_id_ = 0;
}

void MapUnderBG::Step() {
  glm::vec3 pos(0.0f);
  if (Camera* cam = Camera::Main(engine())) {
    Transform* t = cam->transform();
    glm::vec3 f = t->forward();
    float len = glm::length(f);
    f = len > 1e-5f ? f / len : glm::vec3(0.0f);
    float k = glm::dot(f, down_vec);
    // With the camera at height 10 and f = (0, -0.8, 0.6), k is 0.8 and the distance 12.5, so the
    // object lands at y = 0, 7.5 further along z.
    if (k != 0.0f && !std::isnan(k)) pos = t->position() + f * (t->position().y / k);
  }
  transform()->SetPosition(pos);
}

}  // namespace heist
