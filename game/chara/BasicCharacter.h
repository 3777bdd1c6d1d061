#pragma once
// The body of one character (the player or a guard): its model, shadow and
// animator. The owner writes next_pos (and sometimes next_rotation) and
// calls Update once per game step; the body turns towards the move, drives
// the animator ("speed", "moving", "in"), pushes next_pos out of walls with
// probe rays and places the model. The owner creates and destroys the model
// and shadow objects; the body only points at them.
#include "game/chara/BasicCharacterShareData.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace heist {

class Animator;
class GameObject;
class Transform;

class BasicCharacter {
 public:
  static inline BasicCharacterShareData share_data;
  static inline const glm::vec3 vec_up{0.0f, 0.0f, 1.0f};  // screen up on the floor
  static inline const glm::vec3 vec_right{1.0f, 0.0f, 0.0f};
  static inline const glm::vec3 vec_y{0.0f, 1.0f, 0.0f};

  // The first Animator of the model's subtree, pre-order.
  void InitAnim();
  void Update();
  // next_pos = model position + (right * mv_h + up * mv_v) * speed.
  void MoveChara(float mv_h, float mv_v, float speed);
  void UpdateRotate();
  void CheckWall() { CheckWallRot(); }
  void CheckWallRot();
  void CheckWallDir(const glm::vec3& dir);
  // The rays CheckWallDir casts for a move direction, in casting order: ray
  // i points along (sin(step * i), 0, cos(step * i)); rays pointing away
  // from the move by more than wall_dir_param allows are skipped, and a zero
  // direction probes them all.
  std::vector<int> ProbedRays(const glm::vec3& dir) const;
  // Whether ray i is one of ProbedRays(dir); the step asks this so that it
  // allocates nothing.
  bool IsProbed(int i, const glm::vec3& dir) const;
  glm::vec3 RayDir(int i) const;
  void VisibleModel(bool b);
  void VisibleShadow(bool b);

  // Normalised linear blend along the shorter arc.
  static glm::quat Blend(const glm::quat& from, const glm::quat& to, float t);
  // The turn about the vertical axis by `degrees` (+ turns +Z towards +X).
  static glm::quat Yaw(float degrees);

  GameObject* model = nullptr;
  Animator* anim = nullptr;
  GameObject* shadow = nullptr;
  std::function<glm::vec3(Transform&)> get_shadow_pos = DefaultShadowPos;
  glm::vec3 next_pos{0.0f};
  glm::quat next_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 next_scl{1.0f};
  glm::vec3 add_pos{0.0f};
  glm::quat add_rot{1.0f, 0.0f, 0.0f, 0.0f};
  bool bCheckWall = false;
  int32_t check_wall_num = 4;
  float check_wall_distance = 0.95f;
  float wall_dir_param = 0.5f;
  bool b_update = true;
  bool b_dancing = false;

 private:
  static glm::vec3 DefaultShadowPos(Transform& model);
  void PlaceShadow();
  void Turn();
  void Animate();
};

}  // namespace heist
