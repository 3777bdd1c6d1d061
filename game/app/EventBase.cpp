/*
 * Supplies the pieces that the stage-start scripts put together: finding the controllers, dropping
 * the player and guards in, aiming the camera, opening the screens and waiting for a tap. A script
 * calls Setup first, since the helpers work through the pointers it stores and skip what it did
 * not find. The drops keep no progress of their own: each pose follows from the step count passed
 * in, which must start at 0.
 */
#include "game/app/EventBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/map/MapObject.h"
#include "game/publisherkit/AppReviewTemplate.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"

#include <algorithm>
#include <string_view>

namespace heist {

namespace {

// The entry lasts StartCount steps; the player lands within its first 9.
constexpr float kEntrySteps = 90.0f;
constexpr float kGuardDropSteps = 60.0f;
// Taps in the first steps of the wait still belong to what came before.
constexpr int kTapWaitIgnore = 6;

// Full size up to a height of about 13.3, 0.75 at 20 and nothing from 40 up.
float ShadowScale(float height) { return std::clamp((40.0f - height) * 1.5f / 40.0f, 0.0f, 1.0f); }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

void EventBase::Setup() {
  pc_ctrl = engine_.FindComponent<PCController>("PCController");
  npc_ctrl = engine_.FindComponent<NPCController>("NPCController");
  map_object = engine_.FindComponent<MapObject>("MapObject");
  tv_cameta = engine_.FindComponent<TopViewCamera>("TopViewCamera");
}

void EventBase::MoveCharacter(BasicCharacter& character, const glm::vec3& pos, const glm::quat& rot, float shadow_scl) {
  if (character.model) {
    character.model->transform().SetPosition(pos);
    character.model->transform().SetRotation(rot);
  }
  if (character.shadow) character.shadow->transform().SetLocalScale({shadow_scl, 1.0f, shadow_scl});
}

void EventBase::NPCAllFunc(const std::function<void(NpcAI&)>& fnc) {
  if (!npc_ctrl) return;
  for (NpcAI* ai : npc_ctrl->npcList)
    if (ai) fnc(*ai);
}

// The position is stored before the interface test, so pointer also holds taps that were turned
// down. Any present touch is taken, whatever its phase, while the mouse counts only on its press.
// A tap that hits no interface object passes.
bool EventBase::CheckTap(const CheckFunc& check_func) {
  const Input& input = engine_.input();
  if (input.touchCount() > 0)
    pointer = input.GetTouch(0).position;
  else if (input.GetMouseButtonDown(0))
    pointer = input.mousePosition;
  else
    return false;
  const CheckFunc& check = check_func ? check_func : CheckFunc(&EventBase::CheckFuncButton);
  for (const UiRaycastResult& hit : UiTree::RaycastAll(engine_, *pointer))
    if (!check(hit.gameObject)) return false;
  return true;
}

// Canvas names are matched by prefix all the way up the parents, so anything deep inside those two
// dialogs blocks the tap; the button test looks at the object itself.
bool EventBase::CheckFuncButton(GameObject* object) {
  if (!object) return true;
  for (const Transform* t = &object->transform(); t; t = t->parent()) {
    const GameObject& o = t->gameObject();
    if (!o.GetComponent<Canvas>()) continue;
    if (StartsWith(o.name(), "NUVCollectingMenuCanvas") || StartsWith(o.name(), "ReviewCanvas")) return false;
  }
  return object->GetComponent<Button>() == nullptr;
}

// The turn runs on after the landing at 8 degrees a step, from 180 at step 0 to 900 at step 90:
// two full turns, ending in the same facing.
void EventBase::DropPlayer(int c) {
  if (!pc_ctrl || !pc_ctrl->character.model) return;
  const float h = std::max(0.0f, 5.0f - 50.0f * static_cast<float>(c) / kEntrySteps);
  const glm::vec3 p = pc_ctrl->character.model->transform().position();
  const glm::quat rot = BasicCharacter::Yaw(180.0f + 720.0f * static_cast<float>(c) / kEntrySteps);
  MoveCharacter(pc_ctrl->character, {p.x, h, p.z}, rot, ShadowScale(h));
}

// At step 30 a guard is at height 10 and half turned. From step 60 on t stays 1, which puts it at
// height 0 facing next_rotation, so a script has to reach step 60 to land the guards.
void EventBase::DropGuards(int c) {
  const float t = std::min(static_cast<float>(c) / kGuardDropSteps, 1.0f);
  const float h = 20.0f - 20.0f * t;
  NPCAllFunc([&](NpcAI& ai) {
    BasicCharacter& body = ai.character;
    if (!body.model) return;
    // The start pose hides them until they drop in.
    if (c == 0) {
      body.model->SetActive(true);
      if (body.shadow) body.shadow->SetActive(true);
    }
    const glm::vec3 p = body.model->transform().position();
    MoveCharacter(body, {p.x, h, p.z}, body.next_rotation * BasicCharacter::Yaw(360.0f * t), ShadowScale(h));
  });
}

// The player's own height is left out, so the shot stays level while the player falls.
void EventBase::EventShot(float at_height) {
  if (!tv_cameta || !pc_ctrl || !pc_ctrl->character.model) return;
  const glm::vec3 p = pc_ctrl->character.model->transform().position();
  tv_cameta->SetEventMode({p.x, 4.0f, p.z - 6.0f}, {p.x, at_height, p.z});
}

void EventBase::BlendBack(int frames) {
  if (tv_cameta) tv_cameta->SetAutoMode(frames);
}

void EventBase::SetPlayerAnim(const char* name, bool value) {
  if (pc_ctrl && pc_ctrl->character.anim) pc_ctrl->character.anim->SetBool(name, value);
}

void EventBase::OpenStartScreens(FrontScreen* front, FrontUI* ui, bool b_first_play,
                                 const std::function<void(bool)>& banner_visible) {
  if (front && b_first_play) front->TitleLogo();
  if (ui) {
    ui->VisibleHUD(true);
    ui->VisibleStage(true);
    ui->VisibleHUDInput(false);
    ui->VisibleNUVMenuButton(false);
  }
  if (front) front->CloseNUVCollecting();
  if (banner_visible) banner_visible(true);
}

// Step 0 puts up the prompt and, on the first play, the publisher menu itself instead of its
// button. Step 6 is the first that can return true; the prompt and banner are closed by then, and
// the caller must leave its waiting state.
bool EventBase::TapWait(int c, FrontScreen* front, FrontUI* ui, bool b_first_play, bool need_review,
                        const std::function<void(bool)>& banner_visible) {
  if (c == 0) {
    if (front) front->TapStart();
    if (b_first_play) {
      if (front) front->OpenNUVCollecting();
    } else if (ui) {
      ui->VisibleNUVMenuButton(true);
    }
    if (need_review && AppReviewTemplate::Insntace) AppReviewTemplate::Insntace->Request();
  }
  if (c < kTapWaitIgnore) return false;
  if (!CheckTap() && !engine_.input().GetKeyDown(KeyCode::Space)) return false;
  SetPlayerAnim("in", false);
  if (pc_ctrl) pc_ctrl->character.b_dancing = false;
  if (front) {
    front->CloseTapStart();
    front->CloseNUVCollecting();
  }
  if (ui) ui->VisibleNUVMenuButton(false);
  if (banner_visible) banner_visible(false);
  return true;
}

}  // namespace heist
