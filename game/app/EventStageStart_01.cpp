/*
 * Plays a longer scripted start in which the treasures are shown, then hidden again once guards
 * have dropped in. Step runs the current state's action and restarts the count at 0 when that
 * action moves on. With guards the tap wait begins after 91 + 31 + 91 + 61 + 31 + 61 = 366 steps;
 * without them ACTION_PC_1 leads straight to it after 91 + 31 + 151 = 273, and the treasures stay
 * visible.
 */
#include "game/app/EventStageStart_01.h"

#include "engine/anim/Animator.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/map/MapObject.h"

namespace heist {

namespace {

constexpr float kEntrySteps = 90.0f;

}  // namespace

void EventStageStart_01::Init() {
  Setup();
  actions = {{STATE::SHOW_PC, [this] { UpdateShowPC(); }},
             {STATE::SHOW_TREASURE, [this] { UpdateShowTreasure(); }},
             {STATE::ACTION_PC_1, [this] { UpdateActionPC1(); }},
             {STATE::SHOW_NPC, [this] { UpdateShowNPC(); }},
             {STATE::HIDE_TREASURE, [this] { UpdateHideTreasure(); }},
             {STATE::ACTION_PC_2, [this] { UpdateActionPC2(); }},
             {STATE::WAIT_TAP, [this] { UpdateWaitTap(); }},
             {STATE::ENDING, [this] { UpdateEnding(); }},
             {STATE::END, [this] { UpdateEnd(); }}};
  state = STATE::SHOW_PC;
  state_cnt = 0;
  if (pc_ctrl) pc_ctrl->InitStartAnim();
  if (npc_ctrl) npc_ctrl->InitStartAnim();
}

void EventStageStart_01::Step() {
  const STATE entry = state;
  auto it = actions.find(state);
  if (it != actions.end() && it->second) it->second();
  state_cnt = state == entry ? state_cnt + 1 : 0;
  // Tested after the action, so the camera is switched in the very step that reaches END; the
  // application flow stops stepping at IsEnd, before the END action gets a turn.
  if (state == STATE::END && tv_cameta) tv_cameta->SetAutoMode(0);
}

bool EventStageStart_01::HasGuards() const { return npc_ctrl && !npc_ctrl->npcList.empty(); }

void EventStageStart_01::SetTreasures(bool visible) {
  if (map_object) map_object->SetVisible(visible, MapObject::OBJ_TYPE::TREASURE, -1);
}

// Sets animator values only; the guards' positions are not touched.
void EventStageStart_01::SetGuardsMoving(bool moving) {
  NPCAllFunc([moving](NpcAI& ai) {
    if (!ai.character.anim) return;
    ai.character.anim->SetBool("moving", moving);
    ai.character.anim->SetFloat("speed", moving ? 2.0f : 0.0f);
  });
}

void EventStageStart_01::UpdateShowPC() {
  const int c = state_cnt;
  if (c == 0) OpenStartScreens(frontScreen, frontUI, b_first_play, banner_visible);
  if (c == 30) {
    SetPlayerAnim("in", true);
    if (pc_ctrl) pc_ctrl->character.b_dancing = true;
  }
  DropPlayer(c);
  // Repeated each step because the height passed in rises from 1 to 2 over the entry, 1.5 at step
  // 45.
  EventShot(1.0f + static_cast<float>(c) / kEntrySteps);
  if (c >= 90) state = STATE::SHOW_TREASURE;
}

void EventStageStart_01::UpdateShowTreasure() {
  if (state_cnt == 0) SetTreasures(true);
  if (state_cnt >= 30) state = STATE::ACTION_PC_1;
}

// Without guards ACTION_PC_2 is skipped, so the camera blend it would start is started here, 60
// steps before the wait.
void EventStageStart_01::UpdateActionPC1() {
  const int c = state_cnt;
  if (HasGuards()) {
    if (c >= 90) state = STATE::SHOW_NPC;
    return;
  }
  if (c == 90) BlendBack(30);
  if (c >= 150) state = STATE::WAIT_TAP;
}

void EventStageStart_01::UpdateShowNPC() {
  DropGuards(state_cnt);
  if (state_cnt > 59) state = STATE::HIDE_TREASURE;
}

void EventStageStart_01::UpdateHideTreasure() {
  if (state_cnt == 0) {
    SetTreasures(false);
    SetGuardsMoving(true);
  }
  if (state_cnt >= 30) state = STATE::ACTION_PC_2;
}

// Step 0 stops the "in" animation but leaves b_dancing set until TapWait clears it. The mark stays
// up for the 60 steps given to the camera blend.
void EventStageStart_01::UpdateActionPC2() {
  const int c = state_cnt;
  if (c == 0) {
    SetPlayerAnim("in", false);
    if (pc_ctrl) pc_ctrl->SetVisibleExMark(true);
    BlendBack(60);
  }
  if (c < 60) return;
  SetTreasures(false);
  SetGuardsMoving(false);
  if (pc_ctrl) pc_ctrl->SetVisibleExMark(false);
  state = STATE::WAIT_TAP;
}

void EventStageStart_01::UpdateWaitTap() {
  if (TapWait(state_cnt, frontScreen, frontUI, b_first_play, needReview, banner_visible)) state = STATE::ENDING;
}

// Twelve steps, counts 0 to 11, pass between the tap and END.
void EventStageStart_01::UpdateEnding() {
  if (state_cnt > 10) state = STATE::END;
}

void EventStageStart_01::UpdateEnd() {
  if (tv_cameta) tv_cameta->SetAutoMode(0);
}

}  // namespace heist
