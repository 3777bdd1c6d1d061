#pragma once
// The start of every stage after the two tutorials: the player drops in
// spinning under a close camera shot, the camera swings back while the
// guards drop in, and the scene waits for the tap that starts play. While
// it waits, the HUD's reset button offers to start all progress again.
#include "game/app/EventBase.h"

#include <cstdint>
#include <functional>
#include <map>

namespace heist {

class FrontScreen;
class FrontUI;
class Popup;
class ScreenAppLink;

class EventStageStart_00 : public EventBase {
 public:
  enum class STATE : int32_t {
    NONE = 0,
    SHOW_NPC = 1,
    SHOW_PC = 2,
    SHOW_TREASURE = 3,
    WAIT_TAP = 4,
    ENDING = 5,
    END = 6,
    WAIT_RESET = 7
  };

  using EventBase::EventBase;

  void Init() override;
  bool IsEnd() override { return state == STATE::END; }
  void Step() override;
  void OnReset(int n);
  void OnResetPopupButton(int n);

  STATE state = STATE::NONE;
  int32_t state_cnt = 0;
  std::map<STATE, std::function<void()>> actions;
  std::function<void(bool)> banner_visible = [](bool) {};
  bool b_first_play = false;
  FrontScreen* frontScreen = nullptr;
  FrontUI* frontUI = nullptr;
  Popup* popup = nullptr;
  bool needReview = false;
  ScreenAppLink* app_main = nullptr;
  STATE reset_tmp_state = STATE::NONE;

 private:
  void UpdateShowPC();
  void UpdateShowNPC();
  void UpdateShowTreasure();
  void UpdateWaitTap();
  void UpdateEnding();
};

}  // namespace heist
