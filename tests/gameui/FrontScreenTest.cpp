// The packaged front screen: result flow after a clear and a failure, the
// ads' continuations, tutorials, overlays and banners.
#include "ScreenFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/ui/FrontScreen.h"

namespace heist::test {
namespace {

// Puts the packaged front screen next to a fake application, which records the calls it receives,
// and a fake ad kit, which counts the ads shown and keeps one open until Finish is called. Tests
// therefore decide when an ad ends and whether it earned a reward.
class FrontScreenTest : public ScreenFixture {
 public:
  FakeApp* app = nullptr;
  FakeKit* kit = nullptr;
  FrontScreen* front = nullptr;

  void SetUp() override {
    ScreenFixture::SetUp();
    app = AddApp();
    // The index counts from zero, so 4 appears on the result screens as "STAGE 5".
    app->gameObject()->AddComponent<GameStageConfig>()->stage_index = 4;
    kit = app->gameObject()->AddComponent<FakeKit>();
    front = SpawnScreen<FrontScreen>("ui/FrontScreen");
    // A fatal failure in SetUp makes the framework skip the test body, so tests can use front
    // without checking it.
    ASSERT_NE(front, nullptr);
    // Lifts the stage cover and closes the overlays, giving the tests a common starting state.
    front->SetViewStage(true);
    front->HideAllScreen();
  }

  // Looks at the whole parent chain, so a part under a hidden parent counts as hidden. A missing
  // part does too; TemplateHoldsEveryNamedPart checks separately that the names in screennames
  // exist.
  bool Part(const char* name) {
    GameObject* p = front->FindPart(name);
    return p && p->activeInHierarchy();
  }
  // Names come back in the order of this list, whatever order they were shown in, so expected
  // vectors must use the same order.
  std::vector<std::string> CommonShown() {
    std::vector<std::string> out;
    for (const char* n : {"CommonButton_NextMissionNoAD", "CommonButton_NextMission", "CommonButton_SkipMission",
                          "CommonButton_TryAgain"})
      if (Shown(front, n)) out.push_back(n);
    return out;
  }
};

TEST_F(FrontScreenTest, TemplateHoldsEveryNamedPart) {
  for (const char* b : {"Button_TryAgain", "Button_PlayAgain", "Button_NextMission", "CommonButton_NextMissionNoAD",
                        "CommonButton_NextMission", "CommonButton_SkipMission", "CommonButton_TryAgain"})
    EXPECT_NE(front->GetButton(b), nullptr) << b;
  for (const char* t : {"CompleteStageNameText", "FailStageNameText"}) EXPECT_NE(front->GetText(t), nullptr) << t;
  // Reads the component's own list, so a screen added there without a matching part in the
  // template fails here.
  for (const std::string& s : front->screennames) EXPECT_NE(front->FindPart(s), nullptr) << s;
  for (const char* p : {"HideFace", "NUVCollecting"}) EXPECT_NE(front->FindPart(p), nullptr) << p;
  GameObject* panel = front->FindPart("NUVCollecting");
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(panel->transform().Find("Line"), nullptr);
  EXPECT_NE(panel->transform().Find("Share"), nullptr);
}

TEST_F(FrontScreenTest, ClearButtonsAppearAfter155FramesAndTheInterstitial) {
  front->CompleteStage();
  EXPECT_TRUE(front->IsEnableCompleteStage());
  EXPECT_TRUE(front->IsActiveScreen());
  EXPECT_EQ(front->GetText("CompleteStageNameText")->text, "STAGE 5");
  // Stops one frame short, at 154, to pin down the exact frame on which the wait ends.
  Steps(FrontScreen::kCompleteButtonDelay - 1);
  EXPECT_TRUE(CommonShown().empty());
  EXPECT_EQ(kit->shown, 0);
  Step();
  EXPECT_EQ(kit->shown, 1) << "the interstitial starts on frame 155";
  Steps(30);
  EXPECT_TRUE(CommonShown().empty()) << "nothing shows while the ad is up";
  kit->Finish();
  // No further step is needed: the end of the ad brings up the buttons directly.
  EXPECT_EQ(CommonShown(), (std::vector<std::string>{"CommonButton_NextMissionNoAD", "CommonButton_TryAgain"}));
  // -1 means no count is running, so the ad and the buttons cannot be triggered again by later
  // frames.
  EXPECT_EQ(front->complete_stage_cnt, -1);
}

TEST_F(FrontScreenTest, ClearButtonsFollowTheAdKind) {
  struct Case {
    ScreenKitLink::AD_TYPE kind;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {ScreenKitLink::AD_TYPE::Reword, {"CommonButton_NextMission", "CommonButton_TryAgain"}},
      {ScreenKitLink::AD_TYPE::NONE, {"CommonButton_NextMissionNoAD", "CommonButton_TryAgain"}},
  };
  for (const Case& c : cases) {
    front->HideAllScreen();
    kit->kind = c.kind;
    // The kit is shared by the cases, so its counter is reset for each.
    kit->shown = 0;
    front->CompleteStage();
    Steps(FrontScreen::kCompleteButtonDelay);
    EXPECT_EQ(kit->shown, 0) << "no interstitial for this kind";
    // With no interstitial to wait for, the buttons are already up when the delay ends.
    EXPECT_EQ(CommonShown(), c.shown) << static_cast<int>(c.kind);
  }
}

TEST_F(FrontScreenTest, FailureOffersTheSkipOnlyWhenAsked) {
  for (bool b_next : {false, true}) {
    front->HideAllScreen();
    front->FailStage(b_next);
    EXPECT_TRUE(front->IsEnableFailStage());
    EXPECT_EQ(front->GetText("FailStageNameText")->text, "STAGE 5");
    std::vector<std::string> want = {"CommonButton_TryAgain"};
    if (b_next) want.insert(want.begin(), "CommonButton_SkipMission");
    // Checked without a step: failure buttons appear at once, unlike those after a clear.
    EXPECT_EQ(CommonShown(), want) << b_next;
  }
}

TEST_F(FrontScreenTest, RewardedButtonsMoveOnOnlyWithAnEarnedReward) {
  struct Case {
    const char* button;
    bool earned;
    std::vector<std::string> calls;
    std::vector<std::string> shown_after;
  };
  const std::vector<Case> cases = {
      {"CommonButton_SkipMission", true, {"NextStage"}, {}},
      {"CommonButton_SkipMission", false, {}, {"CommonButton_SkipMission", "CommonButton_TryAgain"}},
      {"CommonButton_NextMission", true, {"NextStage"}, {}},
      {"CommonButton_NextMission", false, {}, {"CommonButton_NextMission", "CommonButton_TryAgain"}},
  };
  for (const Case& c : cases) {
    front->HideAllScreen();
    app->calls.clear();
    front->FailStage(true);
    front->CloseCommonButtonAll();  // the two ad buttons share a place: one at a time
    // TryAgain is closed as well at this point, so its presence in shown_after proves that the
    // screen brings it back along with the tapped button when no reward is earned.
    front->SetButtonVisible(c.button, true);
    kit->rewarded = c.earned;
    Cool();
    TapButton(front, c.button);
    EXPECT_TRUE(CommonShown().empty()) << c.button << ": the buttons close while the ad runs";
    kit->Finish();
    // An unearned reward must leave the call list empty, so the player stays on the same stage.
    EXPECT_EQ(app->calls, c.calls) << c.button << " earned " << c.earned;
    EXPECT_EQ(CommonShown(), c.shown_after) << c.button << " earned " << c.earned;
  }
}

TEST_F(FrontScreenTest, StandInAdLayerGivesTheButtonsBack) {
  // No ad layer yet: the stand-in shows nothing and earns nothing, so the
  // player keeps a way on instead of a screen without buttons.
  app->gameObject()->RemoveComponent(kit);
  // kit is gone from here on, so this test must not touch it or wait for Finish.
  LogCapture log;
  front->FailStage(true);
  TapButton(front, "CommonButton_SkipMission");
  EXPECT_EQ(CommonShown(), (std::vector<std::string>{"CommonButton_SkipMission", "CommonButton_TryAgain"}));
  EXPECT_TRUE(log.Contains("ads are not connected yet"));
  front->HideAllScreen();
  front->CompleteStage();
  Steps(FrontScreen::kCompleteButtonDelay);
  // The clear path also gets through without a Finish call, so the buttons are up by the end of
  // the delay.
  EXPECT_EQ(CommonShown(), (std::vector<std::string>{"CommonButton_NextMissionNoAD", "CommonButton_TryAgain"}));
}

TEST_F(FrontScreenTest, ResultButtonsCallTheApplicationAndClose) {
  struct Case {
    const char* button;
    std::string call;
  };
  const std::vector<Case> cases = {
      {"CommonButton_TryAgain", "RestartStage"}, {"CommonButton_NextMissionNoAD", "NextStage"},
      {"Button_TryAgain", "RestartStage"},       {"Button_PlayAgain", "RestartStage"},
      {"Button_NextMission", "NextStage"},
  };
  for (const Case& c : cases) {
    app->calls.clear();
    front->HideAllScreen();
    front->CompleteStage();
    // Called directly, so the test does not have to run the 155-frame wait for each button.
    front->CompleteStageAfter();
    // The legacy buttons live on overlays that are not shown here.
    Button* b = front->GetButton(c.button);
    ASSERT_NE(b, nullptr);
    Cool();
    // Goes straight to the handler because a button on a hidden overlay cannot be tapped.
    front->CommonButtonCallback(c.button);
    EXPECT_EQ(app->calls, std::vector<std::string>{c.call}) << c.button;
    // True for names starting with CommonButton_; the closing check is skipped for the three
    // Button_ entries.
    if (std::string(c.button).rfind("CommonButton_", 0) == 0) {
      EXPECT_TRUE(CommonShown().empty()) << c.button;
    }
  }
}

TEST_F(FrontScreenTest, TutorialClosesOnATapUnlessTapsAreOff) {
  for (int which : {1, 2}) {
    int ended = 0;
    const char* overlay = which == 1 ? "Tutorial01" : "Tutorial02";
    if (which == 1)
      front->Tutorial01([&] { ++ended; });
    else
      front->Tutorial02([&] { ++ended; });
    EXPECT_TRUE(Part(overlay));
    EXPECT_TRUE(front->IsActiveScreen());
    front->bTapOff = true;  // the home screen is open
    Tap({540, 960});
    Steps(5);
    EXPECT_TRUE(Part(overlay));
    EXPECT_EQ(ended, 0);
    front->bTapOff = false;
    // Gives an earlier tap the chance to act late: one made while taps were off must be lost, not
    // kept until they are on again.
    Steps(5);
    EXPECT_EQ(ended, 0) << "no tap, no close";
    Tap({540, 960});
    EXPECT_FALSE(Part(overlay));
    EXPECT_EQ(ended, 1);
    // -1 marks the tutorial as closed.
    EXPECT_EQ(which == 1 ? front->param_Tutorial01 : front->param_Tutorial02, -1);
    Steps(5);
    EXPECT_EQ(ended, 1) << "the callback runs once";
    EXPECT_FALSE(front->IsActiveScreen());
  }
}

TEST_F(FrontScreenTest, OverlaysShowAndAllHideTogether) {
  front->TitleLogo();
  EXPECT_EQ(front->title_logo_cnt, FrontScreen::kTitleLogoFrames);
  front->TapStart();
  front->OpenNUVCollecting();
  EXPECT_TRUE(Part("TitleLogo") && Part("TapStart") && Part("NUVCollecting"));
  Steps(3);
  // The counter drops by one per frame.
  EXPECT_EQ(front->title_logo_cnt, FrontScreen::kTitleLogoFrames - 3);
  front->CloseTapStart();
  // Closing the start prompt takes the title logo with it.
  EXPECT_FALSE(Part("TitleLogo") || Part("TapStart"));
  // NUVCollecting is still open here, so that panel does not count as an active screen either.
  EXPECT_FALSE(front->IsActiveScreen());
  front->CloseNUVCollecting();
  EXPECT_FALSE(Part("NUVCollecting"));

  front->SetViewStage(false);
  EXPECT_TRUE(Part("HideFace"));
  EXPECT_FALSE(front->IsActiveScreen()) << "the stage cover is not an overlay that pauses play";
  front->SetViewStage(true);
  EXPECT_FALSE(Part("HideFace"));

  front->CompleteStage();
  front->FailStage(true);
  front->Tutorial01(nullptr);
  // The clear count started above is still running, so hiding must cancel it as well as close the
  // overlays.
  front->HideAllScreen();
  for (const std::string& s : front->screennames) EXPECT_FALSE(Part(s.c_str())) << s;
  EXPECT_TRUE(CommonShown().empty());
  // Runs one frame past the delay, when a count left running would have shown the ad or the
  // buttons.
  Steps(FrontScreen::kCompleteButtonDelay + 1);
  EXPECT_TRUE(CommonShown().empty()) << "a hidden clear screen must not bring its buttons into the next stage";
}

TEST_F(FrontScreenTest, BannerIndexPicksOneChildOfEveryBanner) {
  std::vector<Transform*> banners;
  NodeChecker::run(front->transform(), -1, [&](Transform* t, Transform*, int) {
    if (t->gameObject().name() == "Banner") banners.push_back(t);
    return true;
  });
  // With fewer than two banners the test could not tell "every banner" from "the first one".
  ASSERT_GE(banners.size(), 2u);
  auto actives = [&] {
    std::vector<bool> out;
    for (Transform* b : banners)
      for (int i = 0; i < b->childCount(); ++i) out.push_back(b->GetChild(i)->gameObject().activeSelf());
    return out;
  };
  // The template decides which children start active, so the state is recorded instead of assumed.
  const std::vector<bool> authored = actives();
  // A negative index stores the link but leaves the choice of child alone.
  front->SetBannerLinkURL(-1, "https://example.com/a");
  EXPECT_EQ(actives(), authored);
  EXPECT_EQ(front->banner_link_url, "https://example.com/a");
  front->SetBannerLinkURL(1, "https://example.com/b");
  for (Transform* b : banners) {
    ASSERT_GE(b->childCount(), 2);
    EXPECT_FALSE(b->GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(b->GetChild(1)->gameObject().activeSelf());
  }
  EXPECT_EQ(front->banner_index, 1);
}

TEST_F(FrontScreenTest, MessengerLinkOnlyForJapaneseDevices) {
  GameObject* line = &front->FindPart("NUVCollecting")->transform().Find("Line")->gameObject();
  engine.application().SetSystemLanguage(SystemLanguage::English);
  front->SetVisibleLine(true);
  EXPECT_FALSE(line->activeSelf());
  engine.application().SetSystemLanguage(SystemLanguage::Japanese);
  // Called again after the language change, so the test does not expect the screen to notice the
  // change by itself.
  front->SetVisibleLine(true);
  // Reads the link's own switch, because the panel around it is never opened in this test.
  EXPECT_TRUE(line->activeSelf());
  front->SetVisibleLine(false);
  EXPECT_FALSE(line->activeSelf());
}

}  // namespace
}  // namespace heist::test
