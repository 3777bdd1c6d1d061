// The game's ad interface over a real manager and the simulated SDK, the
// consent bridge, and the developer overlay.
#include "AdsFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/admobwrapper/DevelopAdState.h"
#include "game/ui/SimpleUIBase.h"

namespace heist {
namespace {

using ads::AdFormat;
using test::AdsFixture;

// Joins a real manager to the static UIAdIF. Tests call a show function, advance with Frame so
// that results reach the continuation, then read the counter, the lock count and the state. UIAdIF
// and SystemUI are shared by the whole process, so the base fixture resets them around each test.
class GameAdInterfaceTest : public AdsFixture {
 public:
  AppAdManagerV2* manager = nullptr;
  int continued = 0;
  // The callback captures the fixture, so it may run in a later frame and still be counted; a
  // second run would show as 2.
  std::function<void()> Continue() {
    return [this] { ++continued; };
  }
  // The application frame's late step.
  void Frame(int n = 1) {
    // The order matters: the engine step lets the ad report its result, then UpdateAndCheck acts
    // on it. Step alone does not run the continuation.
    for (int i = 0; i < n; ++i) {
      Step();
      UIAdIF::UpdateAndCheck();
    }
  }
  // The manager lives on the application root, which the error scene's load
  // keeps, as the game's does.
  GameObject* KeptApp() {
    GameObject* app = engine.CreateGameObject("App");
    engine.scenes().DontDestroyOnLoad(app);
    return app;
  }
  // The config goes in before Init so that the first loads already run under it. The ASSERT lines
  // leave only this helper, not the calling test, and they need its void return type.
  void StartManager(const ads::AdSimConfig& c) {
    Configure(c);
    manager = KeptApp()->AddComponent<AppAdManagerV2>();
    ASSERT_TRUE(manager->Init(std::string("develop")));
    // Initialisation and a load take 0.1 s each by default, about 12 frames together, so 200
    // leaves wide room. Both formats must be loaded, or a show call made straight after would end
    // in the error scene.
    ASSERT_TRUE(StepUntil([&] { return manager->IsLoadedInterstitial() && manager->IsLoadedReward(); }, 200));
    UIAdIF::appAdManager = manager;
  }
  // The close button appears only once the ad has run its length: 1 s, or about 60 frames, by
  // default, against a limit of 300. It waits with Frame so that UpdateAndCheck keeps running as
  // it would in the game.
  void CloseWhenAllowed() {
    for (int i = 0; i < 300 && !sdk().overlay().closeButtonShown(); ++i) Frame();
    ASSERT_TRUE(sdk().overlay().closeButtonShown());
    TapClose();
  }
};

TEST_F(GameAdInterfaceTest, AnInterstitialClosedByItsButtonFinishesRewardedOnce) {
  StartManager(Config());
  UIAdIF::ShowInterstitial(Continue());
  EXPECT_EQ(UIAdIF::state, UIAdIF::STATE::RUNNING);
  EXPECT_EQ(SystemUI::lock_cnt, 1);
  EXPECT_TRUE(sdk().overlay().isOpen());
  CloseWhenAllowed();
  // Ten frames are more than the result needs, so a continuation that ran twice would be caught by
  // the count below.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(continued, 1);
  // An interstitial has no reward of its own, yet finishing one sets this flag too.
  EXPECT_TRUE(UIAdIF::flg_rewaded);
  EXPECT_EQ(UIAdIF::state, UIAdIF::STATE::NONE);
  EXPECT_EQ(SystemUI::lock_cnt, 0);
  EXPECT_FALSE(log.Contains("ErrorScene"));
}

// The reward is granted only to an ad watched to its end.
TEST_F(GameAdInterfaceTest, ARewardedAdClosedEarlyGrantsNothingButContinues) {
  // The early close runs first, so the second pass also shows the flag turning from false to true
  // on the same manager.
  for (bool early : {true, false}) {
    SCOPED_TRACE(early ? "closed early" : "watched");
    ads::AdSimConfig c = Config();
    c.of(AdFormat::Rewarded).close_early = early;
    // Two seconds are 120 frames, still inside the 300 that CloseWhenAllowed waits.
    c.of(AdFormat::Rewarded).length = 2.0;
    // The second pass keeps the manager, because StartManager would add another one to the engine.
    if (!manager)
      StartManager(c);
    else
      Configure(c);
    // In the second pass the format is still reloading after the first ad, and showing it too soon
    // would test the failure path instead.
    ASSERT_TRUE(StepUntil([&] { return manager->IsLoadedReward(); }, 200));
    continued = 0;
    UIAdIF::ShowRewarded(Continue());
    // With close_early the ad ends without a tap, so only the watched pass presses the button.
    if (!early) CloseWhenAllowed();
    for (int i = 0; i < 200 && continued == 0; ++i) Frame();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(UIAdIF::flg_rewaded, !early);
    EXPECT_EQ(SystemUI::lock_cnt, 0);
  }
}

// Every failure of a full-screen ad ends in the error scene; the lock
// stays raised and the continuation waits, except without a manager.
TEST_F(GameAdInterfaceTest, FailuresLoadTheErrorScene) {
  // The last two fields are expectations: the lock count left behind and how often the
  // continuation ran.
  struct Case {
    const char* name;
    bool with_manager;
    bool ready;
    bool show_fails;
    int lock;
    int continued;
  };
  const Case cases[] = {
      {"no manager", false, false, false, 0, 1},
      {"manager not ready", true, false, false, 1, 0},
      {"show fails", true, true, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UIAdIF::Reset();
    SystemUI::ResetShared();
    UIAdIF::engine = &engine;
    continued = 0;
    // Cleared for each case, so the count of one scene load below belongs to this case alone.
    log.Clear();
    ads::AdSimConfig cfg = Config();
    // Assigned in each pass, because the config is copied from the one the previous case left in
    // the SDK.
    cfg.of(AdFormat::Interstitial).show_failure = c.show_fails ? "Display failed." : "";
    Configure(cfg);
    AppAdManagerV2* m = nullptr;
    if (c.with_manager) {
      m = KeptApp()->AddComponent<AppAdManagerV2>();
      // Without Init the manager loads nothing, which is how the second case gets its unready
      // manager.
      if (c.ready) {
        m->Init(std::string("develop"));
        ASSERT_TRUE(StepUntil([&] { return m->IsLoadedInterstitial(); }, 200));
      }
      UIAdIF::appAdManager = m;
    }
    UIAdIF::ShowInterstitial(Continue());
    Frame(5);
    EXPECT_EQ(log.Count("scene loaded: ErrorScene"), 1);
    EXPECT_EQ(SystemUI::lock_cnt, c.lock);
    EXPECT_EQ(continued, c.continued);
    // The state follows the continuation: NONE once it has run, RUNNING while it still waits.
    EXPECT_EQ(UIAdIF::state, c.continued ? UIAdIF::STATE::NONE : UIAdIF::STATE::RUNNING);
    // This object is kept across scene loads, so the error scene does not remove it; left alone,
    // it would live on into the next case.
    if (m) engine.DestroyAndDetach(m->gameObject());
    Step();
  }
}

// A show call before the previous ad finished replaces the continuation:
// one result finishes it, and it runs once.
TEST_F(GameAdInterfaceTest, OneContinuationPerAdRunsOnceFromTheFrameLoop) {
  StartManager(Config());
  int first = 0;
  UIAdIF::ShowInterstitial([&first] { ++first; });
  UIAdIF::ShowInterstitial(Continue());  // refused while showing: error scene, lock raised twice
  EXPECT_EQ(SystemUI::lock_cnt, 2);
  CloseWhenAllowed();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(continued, 1);
  // The continuation ran from UpdateAndCheck, never again.
  Frame(5);
  EXPECT_EQ(continued, 1);
}

TEST_F(GameAdInterfaceTest, TheConsentBridgeAnswersAtOnceAndMapsItsTexts) {
  EXPECT_EQ(ATT::GetAttStatus(), ATT::ATTStatus::authorized);
  struct Case {
    const char* text;
    ATT::ATTStatus status;
  };
  // Matching is exact and case-sensitive: only the four spellings map to their own status, and
  // "Authorized" with a capital falls to error like unknown text.
  const Case cases[] = {{"notDetermined", ATT::ATTStatus::notDetermined},
                        {"restricted", ATT::ATTStatus::restricted},
                        {"denied", ATT::ATTStatus::denied},
                        {"authorized", ATT::ATTStatus::authorized},
                        {"", ATT::ATTStatus::error},
                        {"Authorized", ATT::ATTStatus::error}};
  for (const Case& c : cases) EXPECT_EQ(ATT::StatusStrToEnumStatus(c.text), c.status) << c.text;
  int calls = 0;
  // Starts at error, so the authorized value checked below can only have come from the callback.
  ATT::ATTStatus got = ATT::ATTStatus::error;
  ATT::ShowRequestATTAlert([&](ATT::ATTStatus s) {
    ++calls;
    got = s;
  });
  // No frame has been stepped since the request, so the callback must have run inside the call
  // itself.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, ATT::ATTStatus::authorized);
  EXPECT_FALSE(ATT::HasPendingCallback());
  ATT::ATTAlertResult("denied");  // no stored callback: nothing happens
  EXPECT_EQ(calls, 1);
}

TEST_F(GameAdInterfaceTest, TheDeveloperOverlayWritesEachTextOnlyWhenItChanges) {
  GameObject* root = engine.CreateGameObject("DevelopAdState");
  auto* overlay = root->AddComponent<DevelopAdState>();
  // The overlay is given no pointers to these texts, so their object names are what ties them to
  // it. They must exist before Init.
  auto text = [&](const char* name) { return engine.CreateGameObject(name, &root->transform())->AddComponent<Text>(); };
  Text* ti = text("TextInterstitial");
  Text* tr = text("TextRewarded");
  GameObject* area = engine.CreateGameObject("Area", &root->transform());
  // Nested one level deeper than the other two texts, so the overlay has to look below its direct
  // children.
  Text* tb = engine.CreateGameObject("TextBanner", &area->transform())->AddComponent<Text>();
  GameObject* open = engine.CreateGameObject("OpenButton", &root->transform());
  Button* open_button = open->AddComponent<Button>();
  Button* close_button = engine.CreateGameObject("CloseButton", &root->transform())->AddComponent<Button>();
  GameObject* detail = engine.CreateGameObject("Detail", &root->transform());
  detail->SetActive(false);
  overlay->detailArea = detail;
  overlay->Init();
  EXPECT_FALSE(root->activeSelf());
  // Its buttons go through the screens' dispatcher: locked screens ignore them.
  SimpleUIBase::SetLock(true);
  open_button->OnClick();
  EXPECT_FALSE(detail->activeSelf());
  SimpleUIBase::SetLock(false);
  open_button->OnClick();
  EXPECT_TRUE(detail->activeSelf());
  EXPECT_FALSE(open->activeSelf());
  // The accepted press above started a cooldown, and without this reset the close press would be
  // ignored.
  SimpleUIBase::btn_lock = 0;  // past the press cooldown
  close_button->OnClick();
  EXPECT_FALSE(detail->activeSelf());
  EXPECT_TRUE(open->activeSelf());

  overlay->Step();
  EXPECT_EQ(ti->text, "") << "no manager, no update";
  StartManager(Config());
  // StartManager hands the manager to UIAdIF only; the overlay holds its own pointer and stays
  // idle until it is set.
  overlay->appAdManager = manager;
  overlay->Step();
  EXPECT_EQ(ti->text, "LOAD_SUCCESS");
  EXPECT_EQ(tr->text, "LOAD_SUCCESS");
  // The banner text tells whether it is on screen, not whether it is loaded, so it reads SHOW_END
  // before the first show.
  EXPECT_EQ(tb->text, "SHOW_END");
  // A hand-written marker makes a needless write visible: the state is still LOAD_SUCCESS, so Step
  // must leave the marker in place.
  ti->text = "touched";
  overlay->Step();
  EXPECT_EQ(ti->text, "touched") << "unchanged value, not written";
  manager->ShowBanner();
  ASSERT_TRUE(StepUntil([&] { return manager->IsBannerShowing(); }));
  overlay->Step();
  EXPECT_EQ(tb->text, "SHOW_START");
  // Only the banner changed. Each text is compared with its own last value, so the interstitial's
  // marker survives this refresh as well.
  EXPECT_EQ(ti->text, "touched");
}

TEST_F(GameAdInterfaceTest, TheOverlayNamesEveryWrapperState) {
  struct Case {
    int state;
    const char* interstitial;
    const char* rewarded;
  };
  // The two tables differ only at 5, where the interstitial reads SHOW and the reward SHOW_START.
  // States 1, 6 and 7 share INVALID.
  const Case cases[] = {{0, "NONE", "NONE"},
                        {1, "INVALID", "INVALID"},
                        {2, "LOADING", "LOADING"},
                        {3, "LOAD_FAILED", "LOAD_FAILED"},
                        {4, "LOAD_SUCCESS", "LOAD_SUCCESS"},
                        {5, "SHOW", "SHOW_START"},
                        {6, "INVALID", "INVALID"},
                        {7, "INVALID", "INVALID"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(DevelopAdState::InterstitialText(static_cast<eInterstitialState>(c.state)), c.interstitial);
    EXPECT_STREQ(DevelopAdState::RewardText(static_cast<eRewardState>(c.state)), c.rewarded);
  }
}

}  // namespace
}  // namespace heist
