#pragma once
// The brain of one guard, on the guard template's root. It patrols by one
// of three patrol logics chosen from its layout node, watches a cone in
// front of it, and on a sighting freezes, hops with the "!" mark and runs
// at the player; when it loses the player it walks back to where the chase
// began and resumes its patrol. Traps end it through Die. The guard
// controller creates it, steps it once per game step and runs its sight
// test after the stage's step.
#include "engine/core/Component.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/NpcAIInterrupt.h"
#include "game/chara/NpcLogic.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace heist {

class Animator;
class GameObject;
class Transform;

class NpcAI : public ComponentOf<NpcAI> {
 public:
  static constexpr const char* kTypeName = "NpcAI";

  enum class STATE : int32_t { NONE = 0, START = 1, RUN = 2, DIE = 3, MAX = 4 };
  enum class MODE : int32_t { NORMAL = 0, CHASE = 1, RECOVER = 2 };
  // How a guard died; the one set of death kinds the stage, the traps and
  // the guards share. Each selects a death animation.
  enum class DIE_REACTION : int32_t { NONE = 0, FALL = 1, GUN = 2, PRESS = 3, SPIKE = 4, STOP = 5, MAX = 6 };

  static constexpr float default_search_distance = 6.0f;
  static constexpr float chase_search_distance = 12.0f;
  static constexpr int32_t def_chase_wait = 40;
  static constexpr int32_t kDieSteps = 60;  // steps of death animation before the guard is gone
  // While set no guard sees anything (chasing switched off for the stage).
  static inline bool b_dbg_shearch_off = false;

  NpcAI();
  static const FieldList& Fields();

  STATE State() const { return state; }
  void Init();
  void CreateLogic001(Transform* current_transform);
  void CreateLogic002(Transform* current_transform, Transform* child_transform);
  void CreateLogic003(Transform* current_transform, const std::vector<Transform*>& child_transform_list);
  void SetStartState();
  void UpdateOne();
  void Die(DIE_REACTION _die_reaction);
  void AddInterrupt(const NpcAIInterrupt& _interrupt) { interrupt = _interrupt; }
  // True only on a new sighting.
  bool CheckLook(const glm::vec3& pc_pos);
  // check_angle <= 0: no cone, only range and walls.
  bool SubCheckLook(const glm::vec3& pc_pos, float check_dist, float check_angle) const;
  void OnSearchSuccess(bool b);
  // The head turn to the camera, once per frame after every update.
  void LateUpdate() override;

  virtual void UpdateNone() {}
  virtual void UpdateStart();
  virtual void UpdateRun();
  virtual void UpdateDie();

  STATE state = STATE::NONE;
  MODE mode = MODE::NORMAL;
  glm::vec3 recover_pos{0.0f};
  glm::vec3 chase_pos{0.0f};
  std::map<STATE, std::function<void()>> actions;
  BasicCharacter character;
  Transform* target_transform = nullptr;
  float search_distance = default_search_distance;
  GameObject* eff_search = nullptr;
  GameObject* eff_exmark = nullptr;
  float seach_view_scale = 1.0f;
  std::function<void()> dead_callback = [] {};
  glm::quat init_rot{1.0f, 0.0f, 0.0f, 0.0f};
  int32_t die_cnt = 0;
  int32_t chase_wait = 0;
  std::optional<NpcAIInterrupt> interrupt;
  std::unique_ptr<NpcLogic> npc_logic = std::make_unique<NpcLogic>();
  int32_t i_look_camera = -1;
  std::array<float, 3> search_scales{1.0f, 1.0f, 1.0f};
  DIE_REACTION die_reaction = DIE_REACTION::NONE;
  Transform* mofu_head = nullptr;

 private:
  void SetAnimBool(const char* name, bool value);
  void PlaceSearch();
  void RefreshSearchScales();
  void FindSearchPieces();
  void FindMarkAnimators();
  void HideAll();

  // The cone's "left", "center" and "right" objects, found once so that a
  // step walks no tree.
  std::array<std::vector<Transform*>, 3> search_pieces_;
  const GameObject* pieces_of_ = nullptr;
  // The mark's animators, found once for the same reason.
  std::vector<Animator*> mark_anims_;
  const GameObject* mark_anims_of_ = nullptr;
};

}  // namespace heist
