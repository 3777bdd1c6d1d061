/*
 * Turns a requested next_pos into a turned, animated and placed model on each Update. The order
 * matters: facing and speed are read from the requested move, then the wall probes push next_pos
 * back, and only then is the model moved, with the shadow placed last from the model's new
 * position. Wall collision and the pause flag come from share_data, which all bodies share.
 * MoveChara only prepares next_pos, so it has to run before Update to count in that step.
 */
#include "game/chara/BasicCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/app/NodeChecker.h"
#include "game/collision/WallCollision.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace heist {

glm::vec3 BasicCharacter::DefaultShadowPos(Transform& model) { return model.position(); }

glm::quat BasicCharacter::Blend(const glm::quat& from, const glm::quat& to, float t) {
  // q and -q are the same rotation, so flipping the sign on a negative dot product picks the
  // nearer of the two.
  glm::quat b = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(from * (1.0f - t) + b * t);
}

glm::quat BasicCharacter::Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), vec_y); }

void BasicCharacter::InitAnim() {
  if (!model) return;
  NodeChecker::run(&model->transform(), -1, [this](Transform* node, Transform*, int) {
    anim = node->gameObject().GetComponent<Animator>();
    // anim is overwritten at each visited node, so the walk has to stop at the first Animator
    // found.
    return anim == nullptr;
  });
}

void BasicCharacter::Update() {
  if (!b_update || !model) return;
  if (!anim) InitAnim();
  // A pause holds position, rotation and animator parameters, but the shadow is still placed.
  if (share_data.isPause) {
    PlaceShadow();
    return;
  }
  UpdateRotate();
  Turn();
  Animate();
  if (bCheckWall) CheckWallRot();
  model->transform().SetPosition(next_pos + add_pos);
  PlaceShadow();
}

void BasicCharacter::PlaceShadow() {
  if (shadow && model) shadow->transform().SetPosition(get_shadow_pos(model->transform()));
}

void BasicCharacter::Turn() {
  // With add_rot at identity, each step blends 0.3 of the way to next_rotation, so a turn eases
  // out over several steps.
  glm::quat r = Blend(model->transform().rotation(), next_rotation, 0.3f);
  model->transform().SetRotation(r * add_rot);
  if (shadow) shadow->transform().SetRotation(r * add_rot);
}

// Speed and facing come from the requested move, before the push-out, so a
// character walking into a wall keeps walking in place.
void BasicCharacter::Animate() {
  if (!anim) return;
  float e = glm::distance(next_pos, model->transform().position());
  if (e > 0.0f) {
    anim->SetFloat("speed", e * 4.0f);
    anim->SetBool("moving", true);
    if (b_dancing) {
      b_dancing = false;
      anim->SetBool("in", false);
    }
  } else {
    anim->SetBool("in", b_dancing);
    anim->SetBool("moving", false);
  }
}

void BasicCharacter::MoveChara(float mv_h, float mv_v, float speed) {
  if (!model) return;
  next_pos = model->transform().position() + (vec_right * mv_h + vec_up * mv_v) * speed;
}

void BasicCharacter::UpdateRotate() {
  if (!model) return;
  glm::vec3 m = model->transform().position();
  glm::vec3 d{next_pos.x - m.x, 0.0f, next_pos.z - m.z};
  float l = glm::length(d);
  // A move of 0.01 or less keeps the previous next_rotation, and the division below never meets a
  // zero length.
  if (l <= 0.01f) return;
  glm::vec3 u = d / l;
  float angle = std::acos(glm::clamp(glm::dot(vec_up, u), -1.0f, 1.0f));
  // acos gives only 0 to 180 degrees, so the side comes from the y term of a cross product: a move
  // along +X makes it 1 and yields +90, a move along -X yields -90.
  if (!(vec_up.z * u.x - vec_up.x * u.z > 0.0f)) angle = -angle;
  next_rotation = Yaw(angle * 180.0f / glm::pi<float>());
}

void BasicCharacter::CheckWallRot() {
  if (!model) return;
  glm::vec3 d = next_pos - model->transform().position();
  float l = glm::length(d);
  glm::vec3 dir{0.0f};
  // A body that barely moves probes along its facing instead; if that has no length either, dir
  // stays zero and all rays are cast.
  if (l < 0.01f) {
    glm::vec3 f = model->transform().forward();
    if (glm::length(f) > 1e-5f) dir = glm::normalize(f);
  } else {
    dir = d / l;
  }
  CheckWallDir(dir);
}

glm::vec3 BasicCharacter::RayDir(int i) const {
  // check_wall_num must not be zero here; IsProbed rejects that case before it calls this.
  const int step = 360 / check_wall_num;  // whole degrees: 8 rays 45, 4 rays 90
  float a = glm::radians(static_cast<float>(step * i));
  return {std::sin(a), 0.0f, std::cos(a)};
}

bool BasicCharacter::IsProbed(int i, const glm::vec3& dir) const {
  if (i < 0 || i >= check_wall_num) return false;
  // At the default 0.5 a ray counts when it lies within 60 degrees of the move. With 4 rays and a
  // move along +Z, ray 0 has dot 1 and passes, while rays 1 and 3 have dot 0 and are skipped.
  return glm::length(dir) <= 0.01f || glm::dot(dir, RayDir(i)) >= wall_dir_param;
}

std::vector<int> BasicCharacter::ProbedRays(const glm::vec3& dir) const {
  std::vector<int> out;
  for (int i = 0; i < check_wall_num; ++i)
    if (IsProbed(i, dir)) out.push_back(i);
  return out;
}

// Each ray starts where the rays before it left next_pos.
void BasicCharacter::CheckWallDir(const glm::vec3& dir) {
  const WallCollision* wc = share_data.wallCollision;
  if (!wc || check_wall_num <= 0) return;
  for (int i = 0; i < check_wall_num; ++i) {
    if (!IsProbed(i, dir)) continue;
    glm::vec3 v = RayDir(i);
    // The player's diagonal rays test the map's blocks only; its axis rays
    // and every guard ray test every wall.
    int group = (check_wall_num < 5 || i % 2 == 0) ? -1 : 0;
    auto hit = wc->CheckHit(next_pos, next_pos + check_wall_distance * v, group);
    // Backs next_pos off until it is check_wall_distance from the hit along this ray: at 0.95, a
    // hit at x = 5 on the +X ray leaves x = 4.05.
    if (hit) next_pos = hit->pos - check_wall_distance * v;
  }
}

void BasicCharacter::VisibleModel(bool b) {
  if (!model) return;
  model->SetActive(b);
  // This class applies next_scl nowhere else, so a changed scale shows only after another call
  // here.
  model->transform().SetLocalScale(next_scl);
}

void BasicCharacter::VisibleShadow(bool b) {
  if (shadow) shadow->SetActive(b);
}

}  // namespace heist
