/*
 * Runs a chain of states, one action per Step: the player's entry, the guards, a short hold, the
 * tap wait, a short tail and END. With guards the wait begins after 91 + 61 + 32 = 184 steps,
 * without them after 124. Reset leaves this chain through callbacks: OnReset parks the state in
 * WAIT_RESET, and the popup's answer either restores it or starts the game again.
 */
#include "game/app/EventStageStart_00.h"

#include "engine/core/Engine.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/NPCController.h"
#include "game/chara/PCController.h"
#include "game/ui/FrontUI.h"
#include "game/ui/Popup.h"
#include "game/ui/ScreenAppLink.h"

namespace heist {

void EventStageStart_00::Init() {
  Setup();
  actions = {{STATE::SHOW_PC, [this] { UpdateShowPC(); }},
             {STATE::SHOW_NPC, [this] { UpdateShowNPC(); }},
             {STATE::SHOW_TREASURE, [this] { UpdateShowTreasure(); }},
             {STATE::WAIT_TAP, [this] { UpdateWaitTap(); }},
             {STATE::ENDING, [this] { UpdateEnding(); }},
             {STATE::END, [] {}},
             {STATE::WAIT_RESET, [] {}}};
  state = STATE::SHOW_PC;
  state_cnt = 0;
  if (pc_ctrl) pc_ctrl->InitStartAnim();
  if (npc_ctrl) npc_ctrl->InitStartAnim();
}

// When an action changes the state, the next one starts at count 0, which its first-step work
// relies on. A change made outside Step leaves the count running, so returning from WAIT_RESET
// does not restart the tap wait at 0.
void EventStageStart_00::Step() {
  const STATE entry = state;
  auto it = actions.find(state);
  if (it != actions.end() && it->second) it->second();
  state_cnt = state == entry ? state_cnt + 1 : 0;
}

void EventStageStart_00::UpdateShowPC() {
  const int c = state_cnt;
  if (c == 0) {
    EventShot(1.0f);
    OpenStartScreens(frontScreen, frontUI, b_first_play, banner_visible);
  }
  if (c == 30) {
    SetPlayerAnim("in", true);
    if (pc_ctrl) pc_ctrl->character.b_dancing = true;
  }
  DropPlayer(c);
  if (c >= 90) state = STATE::SHOW_NPC;
}

void EventStageStart_00::UpdateShowNPC() {
  const int c = state_cnt;
  if (c == 0) BlendBack(30);
  const bool guards = npc_ctrl && !npc_ctrl->npcList.empty();
  if (guards) DropGuards(c);
  // Tested after DropGuards, so step 60 still puts the guards on the floor; with no guards the
  // state ends in its first step.
  if (!guards || c > 59) state = STATE::SHOW_TREASURE;
}

void EventStageStart_00::UpdateShowTreasure() {
  if (state_cnt <= 30) return;
  if (pc_ctrl) pc_ctrl->character.b_update = true;
  if (npc_ctrl) npc_ctrl->EndStartAnim();
  if (tv_cameta) tv_cameta->SetAutoMode(0);
  if (frontUI) frontUI->SetReset(true, [this](int n) { OnReset(n); });
  state = STATE::WAIT_TAP;
}

void EventStageStart_00::UpdateWaitTap() {
  if (TapWait(state_cnt, frontScreen, frontUI, b_first_play, needReview, banner_visible)) state = STATE::ENDING;
}

void EventStageStart_00::UpdateEnding() {
  if (state_cnt > 10) state = STATE::END;
}

void EventStageStart_00::OnReset(int) {
  reset_tmp_state = state;
  state = STATE::WAIT_RESET;
  if (popup) popup->ResetPopup(true, [this](int n) { OnResetPopupButton(n); });
}

// Stage index and data are reset before StartGame, which must find them that way. An answer other
// than 0 or 1 leaves the event in WAIT_RESET.
void EventStageStart_00::OnResetPopupButton(int n) {
  if (n == 1) {
    if (banner_visible) banner_visible(false);
    auto* config = engine().FindComponent<GameStageConfig>("App");
    if (config) {
      config->stage_index = 0;
      config->SetStageID();
    }
    if (auto* stage = engine().FindComponent<GameStage>("App")) stage->ClearData();
    // Starting again drops this event: nothing of it may run after this.
    if (app_main) app_main->StartGame(false);
  } else if (n == 0) {
    if (popup) popup->ResetPopup(false, nullptr);
    state = reset_tmp_state;
  }
}

}  // namespace heist
