#pragma once
// The start of the two tutorial stages: the player drops in under a rising
// close shot, the treasure is shown, the guards drop in and carry it off,
// the player gets the "!" mark as the camera swings back, and the scene
// waits for the tap that starts play. It offers no progress reset; the
// application flow restarts the player and the guards when it ends.
#include "game/app/EventBase.h"

#include <cstdint>
#include <functional>
#include <map>

namespace heist {

class FrontScreen;
class FrontUI;
class Popup;

class EventStageStart_01 : public EventBase {
 public:
  enum class STATE : int32_t {
    NONE = 0,
    SHOW_PC = 1,
    SHOW_TREASURE = 2,
    ACTION_PC_1 = 3,
    SHOW_NPC = 4,
    HIDE_TREASURE = 5,
    ACTION_PC_2 = 6,
    WAIT_TAP = 7,
    ENDING = 8,
    END = 9
  };

  using EventBase::EventBase;

  void Init() override;
  bool IsEnd() override { return state == STATE::END; }
  void Step() override;

  STATE state = STATE::NONE;
  int32_t state_cnt = 0;
  std::map<STATE, std::function<void()>> actions;
  std::function<void(bool)> banner_visible = [](bool) {};
  bool b_first_play = false;
  FrontScreen* frontScreen = nullptr;
  FrontUI* frontUI = nullptr;
  Popup* popup = nullptr;
  bool needReview = false;

 private:
  bool HasGuards() const;
  void SetTreasures(bool visible);
  void SetGuardsMoving(bool moving);
  void UpdateShowPC();
  void UpdateShowTreasure();
  void UpdateActionPC1();
  void UpdateShowNPC();
  void UpdateHideTreasure();
  void UpdateActionPC2();
  void UpdateWaitTap();
  void UpdateEnding();
  void UpdateEnd();
};

}  // namespace heist
