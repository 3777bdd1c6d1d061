/*
 * Drives the player body through a table of actions keyed by state: UpdateOne runs the entry for
 * the current state, then lets the body take its own step. Setup builds the body and gives it its
 * first pose, while the state setters only switch the state, its counter and an animator flag,
 * leaving the work to the next UpdateOne. In the running state a touch or the keys feed MoveChara,
 * and the resulting shift of next_pos decides whether the step counts towards the dance. The
 * model's transform is also published through a static pointer in TargetCenterMoveInput, so
 * teardown has to withdraw it while character.model is still known.
 */
#include "game/chara/PCController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/app/AppConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/perf/PerfChecker.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"
#include "game/chara/FootPrints.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"

#include <glm/geometric.hpp>

namespace heist {

namespace {
constexpr float kFaceCamera = 180.0f;  // the camera looks along +Z, so a model facing -Z faces it
}

const FieldList& PCController::Fields() {
  static const FieldList fields(&PCController::inputMode, &PCController::footPrints);
  return fields;
}

void PCController::Awake() {
  FillActions();
  ResetInput();
}

// The lambdas capture this, so the table belongs to this one object: copied into another
// controller, it would still drive the first.
void PCController::FillActions() {
  actions[STATE::NONE] = [] {};
  // START lasts a single step. It only switches to RUN, so input is first read on the step after.
  actions[STATE::START] = [this] { state = STATE::RUN; };
  actions[STATE::RUN] = [this] { UpdateRun(); };
  actions[STATE::END] = [] {};
  actions[STATE::COMPLETE] = [this] { UpdateCpmplete(); };
}

void PCController::UpdateOne() {
  PerfScope probe("chara update");
  auto it = actions.find(state);
  // A state with no entry, such as MAX, does nothing here, and the body below is still updated.
  if (it != actions.end() && it->second) it->second();
  if (character.model) character.Update();
}

const GameObject* PCController::Template(const char* key, const char* group) {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  ResourceManager* manager = core ? core->GetComponent<ResourceManager>() : nullptr;
  const GameObject* t = manager ? manager->GetTemplate(key, group) : nullptr;
  if (!t) Log::Error("PCController: template \"{}\" of group \"{}\" is not in the loaded resources", key, group);
  return t;
}

void PCController::Setup(const glm::vec3& start_pos) {
  AddModel(start_pos, Template("c0001", "char"), Template("shadow", "eff"), Template("exmark", "eff"));
  glm::quat q = BasicCharacter::Yaw(kFaceCamera);
  character.b_dancing = false;
  character.next_pos = start_pos;
  character.next_rotation = q;
  if (!character.model) return;
  // AddModel keeps a model that already exists, so a repeated Setup relies on these two calls to
  // bring it back to the start pose.
  character.model->transform().SetPosition(start_pos);
  character.model->transform().SetRotation(q);
  FindShadowUpper();
}

// The animated upper body's ground point places the shadow, so the shadow
// stays under a body that sways away from the model's origin.
void PCController::FindShadowUpper() {
  shadow_upper = NodeChecker::FindByName(&character.model->transform(), 2, "Ani_model_00");
  if (!shadow_upper) return;
  Transform* upper = shadow_upper;
  // The lambda holds a plain pointer into the model's hierarchy, so it must not be called once the
  // model is gone. ClearData replaces the whole character, and this function with it.
  character.get_shadow_pos = [upper](Transform&) {
    glm::vec3 p = upper->position();
    return glm::vec3(p.x, 0.0f, p.z);
  };
}

// Parents the new object under this controller's transform, which is how ClearData reaches the
// model, shadow and mark through one ClearChild call. A null template gives a null object, and
// callers carry on without that part.
GameObject* PCController::Place(const GameObject* src, const glm::vec3& pos) {
  if (!src) return nullptr;
  return engine().Instantiate(*src, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), transform());
}

// Makes only the parts that are still null, so a second call keeps the existing objects and just
// renews the wall settings, the animator set-up and the input target.
void PCController::AddModel(const glm::vec3& pos, const GameObject* src_obj, const GameObject* shadow_obj,
                            const GameObject* exmark_obj) {
  // Has to be read before Place fills character.model; later a new model could not be told from a
  // kept one, and the warning below would repeat.
  const bool made = !character.model;
  if (!character.model) character.model = Place(src_obj, pos);
  if (!character.shadow) character.shadow = Place(shadow_obj, pos);
  if (!eff_exmark) eff_exmark = Place(exmark_obj, pos);
  character.bCheckWall = true;
  character.check_wall_num = 8;
  character.check_wall_distance = 1.0f;
  character.wall_dir_param = -0.3f;
  character.InitAnim();
  // The body then walks without animation; say so once per model made.
  if (made && character.model && !character.anim)
    Log::Warning("PCController: the player model \"{}\" has no animator", character.model->name());
  TargetCenterMoveInput::target_transform = character.model ? &character.model->transform() : nullptr;
}

// The character-centred input keeps a plain pointer to the model; it must
// not outlive it.
void PCController::ForgetInputTarget() {
  // The pointer is shared by all controllers, so it is cleared only when it points at this one's
  // model; a target set by another stays.
  if (character.model && TargetCenterMoveInput::target_transform == &character.model->transform())
    TargetCenterMoveInput::target_transform = nullptr;
}

void PCController::OnDestroy() { ForgetInputTarget(); }

void PCController::ClearData() {
  // Must come before character.model is dropped, because the comparison inside needs the model's
  // transform.
  ForgetInputTarget();
  character.model = nullptr;
  TransformUtil::ClearChild(transform());
  character = BasicCharacter{};
  eff_exmark = nullptr;
  shadow_upper = nullptr;
  wait_cnt = 0;
}

void PCController::SetAnimBool(const char* name, bool value) {
  if (character.anim) character.anim->SetBool(name, value);
}

void PCController::SetStartState() {
  state = STATE::START;
  SetAnimBool("clear", false);
}

void PCController::SetEndState() {
  state = STATE::END;
  SetAnimBool("clear", false);
}

// Without an animator the pose is only the turn to the camera; the missing
// animator was reported when the model was made.
void PCController::SetCompleteState() {
  state = STATE::COMPLETE;
  complete_cnt = 0;
  SetAnimBool("clear", true);
}

// Failure shares the COMPLETE state and its counter with success; only the animator flag tells
// them apart.
void PCController::SetFailState() {
  state = STATE::COMPLETE;
  complete_cnt = 0;
  SetAnimBool("dead", true);
}

// Gives null when the component for the mode is absent. ResetInput accepts that, and UpdateRun
// then falls back to the keys.
MoveInput* PCController::InputOf(INPUT_MODE mode) const {
  switch (mode) {
    case INPUT_MODE::VSTICK: return GetComponent<VJoyStickMoveInput>();
    case INPUT_MODE::RELATIVE: return GetComponent<RelativePosMoveInput>();
    case INPUT_MODE::TARGET: return GetComponent<TargetCenterMoveInput>();
  }
  return nullptr;
}

void PCController::ResetInput() {
  MoveInput* next = InputOf(inputMode);
  // The comparison keeps a repeated call with an unchanged mode from switching the current input
  // off and on again.
  if (moveInput && moveInput != next) moveInput->SetEnableInput(false);
  moveInput = next;
  if (moveInput) moveInput->SetEnableInput(true);
}

// Cycles VSTICK, RELATIVE, TARGET and back to VSTICK; the label names the mode just entered.
// ResetInput comes last because it looks the component up from the new inputMode.
void PCController::ChangeInput(Text* txt) {
  const char* label = "";
  switch (inputMode) {
    case INPUT_MODE::VSTICK:
      inputMode = INPUT_MODE::RELATIVE;
      label = "入力切替：相対位置";
      break;
    case INPUT_MODE::RELATIVE:
      inputMode = INPUT_MODE::TARGET;
      label = "入力切替：キャラ中心";
      break;
    case INPUT_MODE::TARGET:
      inputMode = INPUT_MODE::VSTICK;
      label = "入力切替：仮想スティック";
      break;
  }
  if (txt) txt->text = label;
  ResetInput();
}

void PCController::UpdateRun() {
  // The target before this step's move, kept to measure below how far the step shifted it.
  glm::vec3 p = character.next_pos;
  // A touch claims the whole step: keys are read only when the input reports none.
  if (moveInput && moveInput->isTouch()) {
    glm::vec2 v = moveInput->touchVec();
    character.MoveChara(v.x, v.y, AppConfig::MoveSpeed_Hi);
  } else {
    KeyMove();
  }
  if (character.b_dancing) return;
  if (glm::distance(character.next_pos, p) < 0.001f) wait_cnt += 1;
  if (wait_cnt > kDanceWait) {
    character.b_dancing = true;
    wait_cnt = 0;
  }
}

// Diagonals are not normalised: a held pair moves about 0.212 a step.
void PCController::KeyMove() {
  const Input& in = engine().input();
  float v = 0.0f, h = 0.0f;
  if (in.GetKey(KeyCode::Up) || in.GetKey(KeyCode::W)) v = 1.0f;
  // The later test wins, so opposite keys do not cancel: Up with Down gives v = -1, and Left with
  // Right gives h = 1.
  if (in.GetKey(KeyCode::Down) || in.GetKey(KeyCode::S)) v = -1.0f;
  if (in.GetKey(KeyCode::Left) || in.GetKey(KeyCode::A)) h = -1.0f;
  if (in.GetKey(KeyCode::Right) || in.GetKey(KeyCode::D)) h = 1.0f;
  character.MoveChara(h, v, AppConfig::MoveSpeed_Hi);
}

// The body's own step turns towards next_rotation too; pointing it at the
// camera as well lets the pose settle facing the camera instead of halfway
// between the camera and the last walking direction.
void PCController::UpdateCpmplete() {
  character.next_rotation = BasicCharacter::Yaw(kFaceCamera);
  if (character.model) {
    Transform& t = character.model->transform();
    t.SetRotation(BasicCharacter::Blend(t.rotation(), BasicCharacter::Yaw(kFaceCamera), 0.2f));
  }
  // Counts the steps spent in COMPLETE from the 0 set on entry, whether or not there is a model to
  // turn.
  complete_cnt += 1;
}

void PCController::SetVisibleExMark(bool b_v) {
  if (!eff_exmark) return;
  eff_exmark->SetActive(b_v);
  // The mark hangs under this controller and not under the model, so the body's position is copied
  // afresh on each call.
  if (character.model) eff_exmark->transform().SetPosition(character.model->transform().position());
  eff_exmark->transform().SetRotation(BasicCharacter::Yaw(180.0f));
  for (Animator* a : eff_exmark->GetComponentsInChildren<Animator>(true)) a->SetBool("on", b_v);
}

void PCController::SetFootPrints() {
  FootPrints* print = footPrints[static_cast<size_t>(footPrintsIdx)];
  if (print && character.model) {
    print->transform()->SetPosition(character.model->transform().position());
    print->Init(character.model->transform().localRotation());
  }
  // The five slots form a ring: from 4 the index goes to (4 + 1) % 5 = 0. It advances even when
  // the slot is empty, so a null entry costs one print and does not stall the rest.
  footPrintsIdx = (footPrintsIdx + 1) % static_cast<int32_t>(footPrints.size());
}

}  // namespace heist
