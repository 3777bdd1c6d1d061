/*
 * Runs one guard through two nested state machines. `state` selects the step function from
 * `actions`, and within RUN `mode` switches between patrol, chase and the walk back. Init picks
 * the patrol logic and hides the guard, SetStartState shows it, and UpdateOne then steps it. The
 * logic writes its wishes into `character` through a raw pointer before character.Update runs.
 * CheckLook is called apart from the step and is what starts or ends a chase, so its result shows
 * in the next UpdateOne.
 */
#include "game/chara/NpcAI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/app/NodeChecker.h"
#include "game/chara/NpcLogic001.h"
#include "game/chara/NpcLogic002.h"
#include "game/chara/NpcLogic003.h"
#include "game/collision/WallCollision.h"
#include "game/perf/PerfChecker.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace heist {

namespace {
constexpr float kFaceCamera = 180.0f;  // the camera looks along +Z, so a model facing -Z faces it
constexpr float kContactRange = 0.25f;  // nearer than this a guard feels the player through anything
constexpr float kViewAngle = 90.0f;
// The order is shared with kPieceAngles, search_pieces_ and search_scales: index 0 is the left
// piece at -30 degrees in all of them.
const char* const kPieceNames[3] = {"left", "center", "right"};
constexpr float kPieceAngles[3] = {-30.0f, 0.0f, 30.0f};

// A patrol point is any child that is not a carried treasure ("tr_01-a" is
// treasure tr_01).
bool IsTreasure(const std::string& name) {
  // Only the part before the first '-' counts, and a name without one is compared whole. "tr_03-b"
  // becomes "tr_03" and is skipped, while "tr_05" would be a patrol point.
  const std::string head = name.substr(0, name.find('-'));
  return head == "tr_01" || head == "tr_02" || head == "tr_03" || head == "tr_04";
}
}  // namespace

const FieldList& NpcAI::Fields() {
  static const FieldList fields;
  return fields;
}

// Filled at construction, not in Awake: a guard made from a plain model
// gets this component added while its object may still be inactive.
NpcAI::NpcAI() {
  // The lambdas make virtual calls when they run, not now, so a derived class's overrides are
  // reached even though the map is filled in this constructor. They capture `this`, so the
  // component must stay at its address.
  actions[STATE::NONE] = [this] { UpdateNone(); };
  actions[STATE::START] = [this] { UpdateStart(); };
  actions[STATE::RUN] = [this] { UpdateRun(); };
  actions[STATE::DIE] = [this] { UpdateDie(); };
  character.bCheckWall = true;
  character.check_wall_num = 4;
  character.check_wall_distance = 0.75f;
  character.wall_dir_param = 0.5f;
}

void NpcAI::Init() {
  std::vector<Transform*> points;
  if (target_transform)
    NodeChecker::run_children(target_transform, [&points](Transform* child) {
      if (!IsTreasure(child->gameObject().name())) points.push_back(child);
      return true;
    });
  // No points: the guard stands on its node. One point: the node and the point become start and
  // end. Two or more: the node and all points form a list. This must precede the rotation changes
  // below, because the standing logic saves next_rotation as its base facing while it still holds
  // the node's rotation.
  if (points.empty())
    CreateLogic001(target_transform);
  else if (points.size() == 1)
    CreateLogic002(target_transform, points.front());
  else
    CreateLogic003(target_transform, points);

  const glm::quat face_camera = BasicCharacter::Yaw(kFaceCamera);
  // Walking guards start facing the camera and turn to their path on the
  // first step of it.
  if (!points.empty()) {
    if (character.model) character.model->transform().SetRotation(face_camera);
    character.next_rotation = face_camera;
  }
  // Read between the two turns on purpose: a walking guard has already been turned to the camera,
  // while a standing one still has its node's rotation. The next lines turn every guard to the
  // camera, and UpdateStart brings this value back.
  init_rot = character.model ? character.model->transform().rotation() : character.next_rotation;
  if (character.model) character.model->transform().SetRotation(face_camera);
  character.next_rotation = face_camera;
  character.InitAnim();
  FindSearchPieces();
  FindMarkAnimators();
  HideAll();
}

void NpcAI::HideAll() {
  character.VisibleModel(false);
  character.VisibleShadow(false);
  if (eff_search) eff_search->SetActive(false);
  if (eff_exmark) eff_exmark->SetActive(false);
}

void NpcAI::CreateLogic001(Transform* current_transform) {
  auto logic = std::make_unique<NpcLogic001>();
  logic->character = &character;
  logic->target_transform = current_transform;
  logic->Init();
  npc_logic = std::move(logic);
}

void NpcAI::CreateLogic002(Transform* current_transform, Transform* child_transform) {
  auto logic = std::make_unique<NpcLogic002>();
  logic->character = &character;
  logic->target_transform = current_transform;
  // Positions are copied, so moving the layout nodes later does not change the route.
  if (current_transform) logic->start_pos = current_transform->position();
  if (child_transform) logic->end_pos = child_transform->position();
  logic->Init();
  npc_logic = std::move(logic);
}

void NpcAI::CreateLogic003(Transform* current_transform, const std::vector<Transform*>& child_transform_list) {
  auto logic = std::make_unique<NpcLogic003>();
  logic->character = &character;
  logic->target_transform = current_transform;
  // The node itself is the first stop, so two child points make a route of three places.
  if (current_transform) logic->pos_list.push_back(current_transform->position());
  for (Transform* t : child_transform_list) logic->pos_list.push_back(t->position());
  logic->Init();
  npc_logic = std::move(logic);
}

// Only marks the start. The next UpdateOne runs UpdateStart, which switches to RUN, so the patrol
// takes its first step in the UpdateOne after that.
void NpcAI::SetStartState() {
  state = STATE::START;
  character.VisibleModel(true);
  character.VisibleShadow(true);
  if (eff_search) eff_search->SetActive(true);
  if (eff_exmark) eff_exmark->SetActive(true);
}

// The animation is chosen in UpdateDie while die_cnt is 0. A second call after that step replaces
// die_reaction but neither changes the animation nor restarts the count.
void NpcAI::Die(DIE_REACTION _die_reaction) {
  die_reaction = _die_reaction;
  state = STATE::DIE;
}

void NpcAI::UpdateOne() {
  PerfScope probe("chara update");
  // Saved before the action runs, because an interrupt moves the guard from here and thereby
  // discards the step the logic has just asked for.
  const glm::vec3 p = character.next_pos;
  auto it = actions.find(state);
  if (it != actions.end() && it->second) it->second();
  if (interrupt) {
    character.next_pos = interrupt->f_move(p);
    interrupt->cnt -= 1;
    // The count is lowered after use, so cnt = 3 overrides three steps, and a cnt of 0 or less
    // still overrides one.
    if (interrupt->cnt <= 0) interrupt.reset();
  }
  if (!character.model || state == STATE::NONE) return;
  character.Update();
  // The cone and the mark copy the model's transform, so they come after character.Update to pick
  // up this step's changes.
  PlaceSearch();
  if (eff_exmark) eff_exmark->transform().SetPosition(character.model->transform().position());
}

// While chasing the guard has no cone: the graphic is flattened under the
// floor instead of being deactivated, so its pieces keep their state.
void NpcAI::PlaceSearch() {
  if (!eff_search) return;
  Transform& model = character.model->transform();
  Transform& cone = eff_search->transform();
  if (state == STATE::RUN && mode != MODE::CHASE) {
    RefreshSearchScales();
    // With the normal search distance of 6 and a view scale of 1, the cone is scaled to 3.
    float s = search_distance * 0.5f * seach_view_scale;
    cone.SetPosition(model.position());
    cone.SetRotation(model.rotation());
    cone.SetLocalScale({s, 1.0f, s});
  } else {
    glm::vec3 m = model.position();
    cone.SetPosition({m.x, -10.0f, m.z});
    cone.SetRotation(model.rotation());
    cone.SetLocalScale({0.0f, 1.0f, 0.0f});
  }
}

void NpcAI::FindSearchPieces() {
  // Remembers which graphic the lists belong to, even when it is null, so RefreshSearchScales
  // searches again only after eff_search has been replaced. Several nodes may share a piece name,
  // and all of them are kept.
  pieces_of_ = eff_search;
  for (auto& list : search_pieces_) list.clear();
  if (!eff_search) return;
  NodeChecker::run(&eff_search->transform(), -1, [this](Transform* node, Transform*, int) {
    for (int i = 0; i < 3; ++i)
      if (node->gameObject().name() == kPieceNames[i]) search_pieces_[static_cast<size_t>(i)].push_back(node);
    return true;
  });
}

// Each piece eases towards the free length of its ray (a wall's map blocks
// cut it), halving the difference every step.
void NpcAI::RefreshSearchScales() {
  if (pieces_of_ != eff_search) FindSearchPieces();
  Transform& model = character.model->transform();
  const glm::vec3 g = model.position();
  glm::vec3 f = model.forward();
  // A forward vector of almost no length is left as it is, since normalising it would divide by
  // zero.
  if (glm::length(f) > 1e-5f) f = glm::normalize(f);
  const float l = search_distance / 1.4f;
  const WallCollision* wc = BasicCharacter::share_data.wallCollision;
  for (size_t i = 0; i < 3; ++i) {
    glm::vec3 r = BasicCharacter::Yaw(kPieceAngles[i]) * f;
    float k = 1.0f;
    if (wc && l > 0.0f) {
      if (auto hit = wc->CheckHit(g, g + l * r, 0)) k = glm::clamp(glm::distance(g, hit->pos) / l, 0.0f, 1.0f);
    }
    // For a distance of 6 the ray is about 4.29 long. A wall halfway along gives k = 0.5, and a
    // piece at full size then goes to 0.75, 0.625 and so on. With no hit k is 1 and the piece
    // grows back the same way.
    search_scales[i] = (search_scales[i] + k) * 0.5f;
    for (Transform* piece : search_pieces_[i]) piece->SetLocalScale({search_scales[i], 1.0f, search_scales[i]});
  }
}

void NpcAI::UpdateStart() {
  character.next_rotation = init_rot;
  state = STATE::RUN;
}

void NpcAI::UpdateRun() {
  if (BasicCharacter::share_data.isPause) return;
  // RunChase stores the hop's height in next_pos.y. Clearing it here puts a guard that lost the
  // player in mid-hop back at floor height before it walks back.
  character.next_pos.y = 0.0f;
  switch (mode) {
    case MODE::NORMAL:
      // Renewed on each patrol step and left alone in the other modes, so it holds the place where
      // the patrol was broken off, even if the guard sights the player again on its way back.
      if (character.model) recover_pos = character.model->transform().position();
      npc_logic->RunNornal();
      break;
    case MODE::CHASE:
      // Lowered before use: the first chase step sees 39 and a progress of 0.025. The guard creeps
      // for 39 steps, and on the 40th the count is 0, the progress is 1 and it runs.
      if (chase_wait > 0) chase_wait -= 1;
      npc_logic->RunChase(chase_pos, chase_wait > 0,
                          1.0f - static_cast<float>(chase_wait) / static_cast<float>(def_chase_wait));
      break;
    case MODE::RECOVER:
      npc_logic->RunRecover(recover_pos);
      // CalcMove lands exactly on its target once that is nearer than a step, so a free walk does
      // get within 0.01.
      if (glm::distance(character.next_pos, recover_pos) < 0.01f) mode = MODE::NORMAL;
      break;
  }
}

void NpcAI::SetAnimBool(const char* name, bool value) {
  if (character.anim) character.anim->SetBool(name, value);
}

// The callback and the hiding repeat on every later step; the receiver
// only reveals items, which is idempotent.
void NpcAI::UpdateDie() {
  // True on the first dying step only, so the animation flags are set once.
  if (die_cnt == 0) {
    SetAnimBool("moving", false);
    switch (die_reaction) {
      case DIE_REACTION::PRESS: SetAnimBool("death_weight", true); break;
      case DIE_REACTION::GUN: SetAnimBool("death_turret", true); break;
      case DIE_REACTION::FALL:
        SetAnimBool("death_hole", true);
        character.VisibleShadow(false);
        break;
      case DIE_REACTION::SPIKE: SetAnimBool("death_toge", true); break;
      // STOP, which AllKill uses, and NONE have no animation of their own and end up here.
      default: SetAnimBool("test", true); break;
    }
  }
  // Tested before the count goes up, so 60 steps of animation pass and the 61st reports the death
  // and hides the guard.
  if (die_cnt >= kDieSteps) {
    if (dead_callback) dead_callback();
    character.VisibleModel(false);
    character.VisibleShadow(false);
  }
  die_cnt += 1;
}

bool NpcAI::CheckLook(const glm::vec3& pc_pos) {
  switch (mode) {
    case MODE::NORMAL:
      search_distance = default_search_distance;
      if (!SubCheckLook(pc_pos, default_search_distance, kViewAngle)) return false;
      chase_pos = pc_pos;
      mode = MODE::CHASE;
      chase_wait = def_chase_wait;
      OnSearchSuccess(true);
      return true;
    case MODE::RECOVER:
      // chase_pos is refreshed by the next check, before the guard moves.
      search_distance = default_search_distance;
      if (!SubCheckLook(pc_pos, default_search_distance, kViewAngle)) return false;
      mode = MODE::CHASE;
      chase_wait = def_chase_wait;
      OnSearchSuccess(true);
      return true;
    case MODE::CHASE:
      // Taken before the look, so the guard heads for the player's latest position at every check
      // of the chase, including the one that ends it.
      chase_pos = pc_pos;
      search_distance = chase_search_distance;
      // A chasing guard sees twice as far, 12 instead of 6, and the -1 drops the cone test, so
      // slipping behind it does not end the chase. Getting out of range or behind a wall does.
      if (!SubCheckLook(pc_pos, chase_search_distance, -1.0f)) {
        mode = MODE::RECOVER;
        OnSearchSuccess(false);
      }
      return false;
  }
  return false;
}

bool NpcAI::SubCheckLook(const glm::vec3& pc_pos, float check_dist, float check_angle) const {
  if (b_dbg_shearch_off || !character.model) return false;
  // The half-angle goes to cos as radians: 45 gives 0.5253, a cone of about
  // +-58.3 degrees, which is the cone the stages are laid out for.
  const float c = std::cos(check_angle * 0.5f);
  const Transform& model = character.model->transform();
  const glm::vec3 g = model.position();
  const glm::vec3 f = model.forward();
  const float dx = pc_pos.x - g.x, dz = pc_pos.z - g.z;
  // Range and cone are judged on the floor plane, without height, unlike the controller's touch
  // test.
  const float d = std::sqrt(dx * dx + dz * dz);
  if (d > check_dist) return false;
  // Comes before the cone and wall tests, so neither applies this close. It also keeps a zero d
  // away from the division below.
  if (d < kContactRange) return true;
  if (check_angle > 0.0f && glm::dot(f, glm::vec3(dx / d, 0.0f, dz / d)) < c) return false;
  const WallCollision* wc = BasicCharacter::share_data.wallCollision;
  if (wc && wc->CheckHit(g, pc_pos, -1)) return false;
  return true;
}

void NpcAI::FindMarkAnimators() {
  mark_anims_of_ = eff_exmark;
  mark_anims_.clear();
  if (eff_exmark) mark_anims_ = eff_exmark->GetComponentsInChildren<Animator>(true);
}

void NpcAI::OnSearchSuccess(bool b) {
  if (mark_anims_of_ != eff_exmark) FindMarkAnimators();
  for (Animator* a : mark_anims_) a->SetBool("on", b);
}

void NpcAI::LateUpdate() {
  if (!character.model || !character.model->activeInHierarchy()) return;
  // Above 0 this is a delay and negative means off. Set to 30, it reaches 0 on the 30th frame with
  // an active model; the head turns on that frame and on each later one, as the value stays at 0.
  if (i_look_camera > 0) i_look_camera -= 1;
  if (i_look_camera != 0) return;
  // Kept once found; until then the search is repeated on each frame that wants to turn the head.
  if (!mofu_head) mofu_head = NodeChecker::FindByName(&character.model->transform(), -1, "mofu_head");
  Camera* cam = Camera::Main(engine());
  if (!mofu_head || !cam) return;
  glm::vec3 to = cam->transform()->position() - mofu_head->position();
  if (glm::length(to) < 1e-5f) return;
  glm::quat look = glm::quatLookAtLH(glm::normalize(to), BasicCharacter::vec_y);
  mofu_head->SetRotation(BasicCharacter::Blend(mofu_head->rotation(), look, 0.3f));
}

}  // namespace heist
