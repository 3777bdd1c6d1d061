// The small screens: the HUD, home, reset popup, result and error screens.
#include "ScreenFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/app/GameStageConfig.h"
#include "game/ui/Dead.h"
#include "game/ui/ErrorScene.h"
#include "game/ui/FrontUI.h"
#include "game/ui/HomeTop.h"
#include "game/ui/Popup.h"

namespace heist::test {
namespace {

// Drives the packaged screens through whole engine frames and checks what a player's press leads
// to. Each test starts from the fixture's fresh engine and reset locks, spawns a template, and
// taps a button at its screen centre, with touch down in one frame and touch up in the next.
// Results are read from the calls FakeApp recorded, the values a callback received, or which
// objects are active. Some tests also call a handler directly, to stand for a press that arrives
// after the screen closed.
class ScreensTest : public ScreenFixture {};

TEST_F(ScreensTest, HudRetryCountsAFailureThenRestarts) {
  FakeApp* app = AddApp();
  // The index counts from zero and the label from one, so 11 must read "STAGE 12".
  app->gameObject()->AddComponent<GameStageConfig>()->stage_index = 11;
  auto* ui = SpawnScreen<FrontUI>("ui/FrontUI");
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->hud, nullptr);
  ui->VisibleHUD(true);
  Step();
  EXPECT_EQ(ui->GetText("Text_StageIndex")->text, "STAGE 12");
  TapButton(ui, "Button_Retry");
  // Comparing the whole vector fixes the order as well: the failure is counted before the restart,
  // and nothing else is called.
  EXPECT_EQ(app->calls, (std::vector<std::string>{"AddGameoverCount", "RestartStage"}));
}

TEST_F(ScreensTest, HudResetButtonReportsZeroAndANoneCallbackIsHarmless) {
  auto* ui = SpawnScreen<FrontUI>("ui/FrontUI");
  ui->VisibleHUD(true);
  ASSERT_NE(ui->hud_reset, nullptr);
  EXPECT_FALSE(ui->hud_reset->activeSelf()) << "the reset button starts hidden";
  std::vector<int> got;
  ui->SetReset(true, [&](int n) { got.push_back(n); });
  EXPECT_TRUE(Shown(ui, "Button_Reset"));
  TapButton(ui, "Button_Reset");
  // The braces make a vector with the single element 0, not an empty one: the callback ran once
  // and was given 0.
  EXPECT_EQ(got, std::vector<int>{0});
  ui->SetReset(false, nullptr);
  EXPECT_FALSE(Shown(ui, "Button_Reset"));
  // The button is hidden by now, so the handler is called directly; with a null callback it must
  // return without adding to got.
  ui->OnButton_Reset();  // a late press
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(ScreensTest, HudPartsShowAndHide) {
  auto* ui = SpawnScreen<FrontUI>("ui/FrontUI");
  ASSERT_NE(ui->hud_input, nullptr);
  ui->VisibleHUD(false);
  EXPECT_FALSE(ui->hud->activeSelf());
  ui->VisibleHUD(true);
  ui->VisibleHUDInput(false);
  EXPECT_FALSE(ui->hud_input->activeSelf());
  ui->VisibleStage(false);
  EXPECT_FALSE(ui->GetImage("Image_StageIndex")->gameObject()->activeSelf());
  ui->VisibleStage(true);
  EXPECT_TRUE(ui->GetImage("Image_StageIndex")->gameObject()->activeSelf());

  // The menu button needs both the remote switch and the caller.
  for (bool enable : {false, true})
    for (bool b : {false, true}) {
      // Of the four combinations only true with true shows the button.
      FrontUI::EnableNUVMenu = enable;
      ui->VisibleNUVMenuButton(b);
      EXPECT_EQ(Shown(ui, "ButtonNUVCollectingMenu"), enable && b) << enable << b;
    }
  // The switch is static and ResetShared does not touch it, so a value left true would leak into
  // later tests.
  FrontUI::EnableNUVMenu = false;
}

TEST_F(ScreensTest, KeyIconGetsAndUsesThroughItsAnimator) {
  auto* ui = SpawnScreen<FrontUI>("ui/FrontUI");
  Image* key = ui->GetImage("Image_Key");
  ASSERT_NE(key, nullptr);
  auto* anim = key->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  auto shown = [&](const char* part) { return key->transform()->Find(part)->gameObject().activeInHierarchy(); };
  struct Case {
    std::function<void()> call;
    bool get, use;
    const char* state;
    std::vector<bool> parts;  // KeyOff, KeyOn, KeyUsed after the animation settles
  };
  // The order matters, since all cases run on one animator: "use" expects get still true from the
  // case before, and the last case proves that InitKeyIcon clears both flags from there.
  const std::vector<Case> cases = {
      {[&] { ui->InitKeyIcon(); }, false, false, "none", {true, false, false}},
      {[&] { ui->OnGetKeyIcon(); }, true, false, "held", {false, true, false}},
      {[&] { ui->OnUseKeyIcon(); }, true, true, "use", {false, true, true}},
      {[&] { ui->InitKeyIcon(); }, false, false, "none", {true, false, false}},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_TRUE(key->gameObject()->activeSelf());
    // The flags must change at once, while the state and the visible parts are read only after 60
    // frames, one second of animation.
    EXPECT_EQ(anim->GetBool("get"), c.get);
    EXPECT_EQ(anim->GetBool("use"), c.use);
    Steps(60);
    EXPECT_EQ(anim->currentStateName(), c.state);
    EXPECT_EQ((std::vector<bool>{shown("KeyOff"), shown("KeyOn"), shown("KeyUsed")}), c.parts) << c.state;
  }
}

TEST_F(ScreensTest, HomeClosesOnATapBesideItsNamedWidgetsOnly) {
  // A home screen with one named button, as the game's home may carry.
  GameObject* layer = Spawn("ui/LayerHome");
  ASSERT_NE(layer, nullptr);
  Transform* home_t = layer->transform().Find("Canvas/SimpeSafeArea/HomeTop");
  ASSERT_NE(home_t, nullptr) << "the path the application binds";
  auto* home = home_t->gameObject().GetComponent<HomeTop>();
  ASSERT_NE(home, nullptr);
  int closed = 0;
  home->ReturnCallBack = [&] { ++closed; };

  GameObject* extra = engine.CreateGameObject("ButtonHomeMenu", home_t);
  auto* rt = extra->AddComponent<RectTransform>();
  rt->sizeDelta = {200, 200};
  extra->AddComponent<Image>();
  extra->AddComponent<Button>();
  // The button was made after the spawn, so it is registered by hand under its name; that makes it
  // one of the named widgets whose taps must not close the screen.
  home->AddButton("ButtonHomeMenu", extra->GetComponent<Button>());

  Tap(CenterOf(extra));
  EXPECT_EQ(closed, 0);
  Tap({540, 300});
  EXPECT_GE(closed, 1) << "a tap on the art of the home screen closes it";
}

TEST_F(ScreensTest, ResetPopupReportsTheChoiceAndCancelKeepsNothingOpen) {
  auto* popup = SpawnScreen<Popup>("ui/Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->IsResetPopupOpen());
  std::vector<int> got;
  // The stage-start event's handler: 0 closes the popup and resumes.
  popup->ResetPopup(true, [&](int n) {
    got.push_back(n);
    // The popup is closed from inside its own callback, so ResetPopup must cope with being called
    // again while that callback runs.
    if (n == 0) popup->ResetPopup(false, nullptr);
  });
  EXPECT_TRUE(popup->IsResetPopupOpen());
  TapButton(popup, "ButtonResetPopupNo");
  EXPECT_EQ(got, std::vector<int>{0});
  EXPECT_FALSE(popup->IsResetPopupOpen());
  popup->OnButtonResetPopupYes();  // late press after the close
  EXPECT_EQ(got.size(), 1u);

  popup->ResetPopup(true, [&](int n) { got.push_back(n); });
  // The No press was only moments ago; without this wait the Yes tap could fall into the press
  // cooldown.
  Cool();
  TapButton(popup, "ButtonResetPopupYes");
  // The list carries on from the first half: 0 from No, then 1 from Yes.
  EXPECT_EQ(got, (std::vector<int>{0, 1}));
  popup->CloseAll();
  EXPECT_FALSE(popup->IsResetPopupOpen());
}

TEST_F(ScreensTest, DeadOffersRestartOnlyAfterItsAnimation) {
  FakeApp* app = AddApp();
  GameObject* obj = Spawn("ui/Dead");
  ASSERT_NE(obj, nullptr);
  auto* dead = obj->GetComponent<Dead>();
  auto* anim = obj->GetComponent<Animator>();
  ASSERT_TRUE(dead && anim);
  Step();
  EXPECT_TRUE(anim->IsPlaying());
  // Shown is also false for a missing button; the later check that it is true proves that the
  // button exists.
  EXPECT_FALSE(Shown(dead, "RestartStage"));
  // At 60 frames a second the animation needs about 36 frames, so 60 leave a margin.
  Steps(60);  // the entry animation lasts 0.6 s
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_TRUE(Shown(dead, "RestartStage"));
  TapButton(dead, "RestartStage");
  EXPECT_EQ(app->calls, std::vector<std::string>{"RestartStage"});
}

TEST_F(ScreensTest, ErrorSceneEndsTheApplication) {
  ASSERT_TRUE(engine.scenes().Exists("ErrorScene"));
  engine.scenes().LoadScene("ErrorScene");
  Steps(2);
  auto* error = engine.FindComponent<ErrorScene>("ErrorScene");
  ASSERT_NE(error, nullptr);
  // Checked before the tap, so that the request seen afterwards can only come from the button.
  EXPECT_FALSE(engine.application().quitRequested());
  TapButton(error, "ButtonEndApp");
  EXPECT_TRUE(engine.application().quitRequested());
}

}  // namespace
}  // namespace heist::test
