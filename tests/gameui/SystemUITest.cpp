// The back key: its handler stack, the frozen game while the exit popup is
// open, the 15-frame wait, the ad lock and the popup's buttons.
#include "ScreenFixture.h"

#include "game/ui/SystemUI.h"

namespace heist::test {
namespace {

class SystemUITest : public ScreenFixture {
 public:
  SystemUI* sys = nullptr;
  void SetUp() override {
    ScreenFixture::SetUp();
    engine.time().timeScale = 0.5f;
    sys = SpawnScreen<SystemUI>("ui/SystemUI");
    ASSERT_NE(sys, nullptr);
  }
  void PressBack() {
    Step({KeyDown(KeyCode::Escape)});
    Step({KeyUp(KeyCode::Escape)});
  }
  void ExpectOpen(bool open) {
    EXPECT_EQ(sys->IsPopupOpned(), open);
    EXPECT_EQ(KUpdater::IsSysLock(), open);
    EXPECT_FLOAT_EQ(engine.time().timeScale, open ? 0.0f : 0.5f);
    EXPECT_EQ(SystemUI::CallbackCount(), 1) << "exactly one of open and close is pending";
  }
};

TEST_F(SystemUITest, BackKeyOpensFreezesAndClosesAgain) {
  ExpectOpen(false);
  PressBack();
  ExpectOpen(true);
  Steps(SystemUI::kBackKeyWait);
  PressBack();
  ExpectOpen(false);
}

TEST_F(SystemUITest, BackKeyIsIgnoredForFifteenFramesAfterItActed) {
  PressBack();
  ExpectOpen(true);
  Steps(SystemUI::kBackKeyWait - 3);  // with the release frame, 14 frames of wait are used
  PressBack();
  ExpectOpen(true);
}

TEST_F(SystemUITest, HeldKeyTogglesEverySixteenFrames) {
  std::vector<bool> open;
  Step({KeyDown(KeyCode::Escape)});
  open.push_back(sys->IsPopupOpned());
  for (int i = 0; i < 32; ++i) {
    Step();
    open.push_back(sys->IsPopupOpned());
  }
  EXPECT_TRUE(open[0]);
  EXPECT_TRUE(open[15]);
  EXPECT_FALSE(open[16]);
  EXPECT_FALSE(open[31]);
  EXPECT_TRUE(open[32]);
}

TEST_F(SystemUITest, CloseButtonThenBackKeyOpensAgain) {
  PressBack();
  Steps(SystemUI::kBackKeyWait);
  TapButton(sys, "ButtonClosePopup");
  ExpectOpen(false);
  PressBack();
  ExpectOpen(true);
}

TEST_F(SystemUITest, WorksWhileTheOtherScreensAreLocked) {
  SimpleUIBase::SetLock(true);
  PressBack();
  ExpectOpen(true);
}

TEST_F(SystemUITest, BackKeyDuringAnAdDoesNothing) {
  SystemUI::SetLlock(true);
  PressBack();
  ExpectOpen(false);
  SystemUI::SetLlock(false);
  SystemUI::SetLlock(false);  // never below zero: one raise is enough to lock again
  EXPECT_EQ(SystemUI::lock_cnt, 0);
  SystemUI::SetLlock(true);
  PressBack();
  ExpectOpen(false);
  SystemUI::SetLlock(false);
  PressBack();
  ExpectOpen(true);
}

TEST_F(SystemUITest, HandlersRunLastPushedFirst) {
  std::vector<int> ran;
  SystemUI::PushCallback([&] { ran.push_back(1); });
  SystemUI::PushCallback([&] { ran.push_back(2); });
  sys->ExecCallback();
  sys->ExecCallback();
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
  sys->ExecCallback();  // the screen's own OpenPopup was under them
  EXPECT_TRUE(sys->IsPopupOpned());
  SystemUI::ResetShared();
  sys->ExecCallback();  // an empty stack: nothing
  EXPECT_FALSE(SystemUI::PopCallback());
}

TEST_F(SystemUITest, ExitButtonEndsTheApplication) {
  PressBack();
  TapButton(sys, "ButtonExitApp");
  EXPECT_TRUE(engine.application().quitRequested());
}

TEST_F(SystemUITest, DestroyedScreenLeavesNoHandlerAndNoFrozenGame) {
  PressBack();
  ExpectOpen(true);
  engine.Destroy(sys->gameObject());
  Step();
  EXPECT_EQ(SystemUI::CallbackCount(), 0);
  EXPECT_FALSE(KUpdater::IsSysLock());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.5f);
  PressBack();  // no screen, no handler: nothing to call into
}

TEST_F(SystemUITest, PopupShownWithoutTheKeyFreezesNothingAndRestoresNothing) {
  sys->popup_back->SetActive(true);  // shown by something else, not by the back key
  engine.time().timeScale = 0.25f;
  engine.Destroy(sys->gameObject());
  Step();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0.25f);
  EXPECT_FALSE(KUpdater::IsSysLock());
}

}  // namespace
}  // namespace heist::test
