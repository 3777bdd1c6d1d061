// The ad manager: start-up steps, unit sets, requests per format with at
// most one pending record, results, and the app-open guard.
#include "AdsFixture.h"

#include "game/admobwrapper/AppAdAppOpen.h"
#include "game/admobwrapper/AppAdManagerV2.h"

#include <memory>

namespace heist {
namespace {

using ads::AdFormat;
using test::AdsFixture;
using eState = AppAdManagerV2::eState;

// Tallies of what one request record heard. Tests compare the sums as well, to show that a record
// got exactly one outcome or none.
struct Counts {
  int fail = 0, rewarded = 0, skipped = 0;
};

// The listeners hold the tally by reference, and the manager may keep the record across frames, so
// the tally must live until the outcome has arrived.
std::shared_ptr<RewardResultEvents> RewardRecord(Counts& c) {
  auto r = std::make_shared<RewardResultEvents>();
  r->OnFail.AddListener([&c] { ++c.fail; });
  r->OnRewarded.AddListener([&c] { ++c.rewarded; });
  r->OnSkipped.AddListener([&c] { ++c.skipped; });
  return r;
}

// Interstitials have no skipped outcome here, so that tally stays 0.
std::shared_ptr<InterstitialResultEvents> InterstitialRecord(Counts& c) {
  auto r = std::make_shared<InterstitialResultEvents>();
  r->OnFail.AddListener([&c] { ++c.fail; });
  r->OnRewarded.AddListener([&c] { ++c.rewarded; });
  return r;
}

// Drives the manager directly, without UIAdIF, so outcomes are read from the request records and
// from the manager's own states.
class ManagerTest : public AdsFixture {
 public:
  AppAdManagerV2* manager = nullptr;

  // The base set-up comes first because it chooses the platform and the quick config. The manager
  // is added but not initialised, so a test can still change the config before its loads begin.
  void SetUp() override {
    AdsFixture::SetUp();
    manager = engine.CreateGameObject("App")->AddComponent<AppAdManagerV2>();
  }
  // Ready means that start-up has finished, not that ads are loaded; tests that show an ad at once
  // wait for the load separately.
  void StartReady(const char* mode = "develop") {
    ASSERT_TRUE(manager->Init(std::string(mode)));
    ASSERT_TRUE(StepUntil([&] { return manager->State() == eState::Ready; }, 200));
  }
  // Changes one format and keeps the others. A fill rate of 0 makes its loads fail and 1 makes
  // them succeed, so no test depends on chance.
  void SetFormat(AdFormat f, double fill, double latency = 0.1) {
    ads::AdSimConfig c = Config();
    c.of(f).fill_rate = fill;
    c.of(f).load_latency = latency;
    Configure(c);
  }
  void WatchToTheEnd() {
    // A one-second ad shows its button after about 60 frames, so 300 is only a guard against
    // waiting forever.
    ASSERT_TRUE(StepUntil([&] { return sdk().overlay().closeButtonShown(); }, 300));
    TapClose();
  }
};

TEST_F(ManagerTest, StartsInThreeStepsAndLoadsEveryConfiguredFormat) {
  EXPECT_EQ(manager->State(), eState::NotInit);
  // A missing mode is refused without using up the single initialisation: the state stays NotInit
  // and the next Init is accepted.
  EXPECT_FALSE(manager->Init(std::nullopt));
  EXPECT_TRUE(log.Contains(AppAdSettings::kNullModeError));
  EXPECT_EQ(manager->State(), eState::NotInit);
  EXPECT_EQ(manager->RewardState(), eRewardState::None);
  ASSERT_TRUE(manager->Init(std::string("")));
  EXPECT_FALSE(manager->Init(std::string("release"))) << "one initialisation only";
  // Consent is already authorized by default, so Init passes through the consent step within the
  // same call and no frame is needed.
  EXPECT_EQ(manager->State(), eState::AdmobInit);
  EXPECT_TRUE(log.Contains("Init without ATT popup"));
  EXPECT_EQ(manager->RewardState(), eRewardState::None);
  // The first frame creates the format wrappers. Their state still reads None until the SDK has
  // finished initialising.
  Step();
  EXPECT_EQ(manager->admobInitState(), AppAdManagerV2::eAdmobInitState::AdMobInitializing);
  EXPECT_EQ(manager->RewardState(), eRewardState::None) << "the wrapper exists but has not been initialised";
  ASSERT_NE(manager->appAdReward, nullptr);
  ASSERT_TRUE(StepUntil([&] { return manager->State() == eState::Ready; }, 100));
  EXPECT_EQ(manager->admobInitState(), AppAdManagerV2::eAdmobInitState::FinishedAll);
  // The empty mode is the development set: every format has a test unit.
  EXPECT_EQ(manager->RectangleState(), eRectangleState::Loading);
  EXPECT_EQ(manager->AppOpenAdState(), eAppOpenState::Loading);
  EXPECT_EQ(manager->ImageInterstitialState(), eInterstitialState::Loading);
  ASSERT_TRUE(StepUntil([&] { return manager->IsLoadedReward() && manager->IsLoadedInterstitial(); }, 100));
  EXPECT_TRUE(manager->CanRequestReward());
  EXPECT_TRUE(manager->GetLoadedReward().has_value());
}

TEST_F(ManagerTest, ReleaseModeUsesOnlyTheBannerRewardAndInterstitial) {
  StartReady("release");
  EXPECT_TRUE(manager->IsReleaseMode());
  // Thirty frames are half a second, well past the 0.1 s load time, so a format still at Inited
  // has no unit rather than a slow load.
  Step(30);
  EXPECT_EQ(manager->RectangleState(), eRectangleState::Inited);
  EXPECT_EQ(manager->ImageInterstitialState(), eInterstitialState::Inited);
  EXPECT_EQ(manager->AppOpenAdState(), eAppOpenState::Inited);
  EXPECT_TRUE(log.Contains("レクタングル設定が見つからないためレクタングルを使用できません。"));
  EXPECT_TRUE(log.Contains("AppOpenAd設定が見つからないためAppOpenAdを使用できません。"));
  EXPECT_TRUE(manager->IsLoadedReward());
  EXPECT_TRUE(manager->IsLoadedBanner());
  Counts c;
  // Being Ready is not enough: a format without a unit refuses the request.
  EXPECT_FALSE(manager->Async_RequestImageInterstitial(InterstitialRecord(c)));
}

TEST_F(ManagerTest, UnitSetsFollowModeAndPlatform) {
  struct Case {
    RuntimePlatform platform;
    std::optional<std::string> mode;
    const AppAdSettings::AdSetting* expected;
  };
  // Modes other than the release ones, even "anything", select the development set, and
  // "release_old" counts as release. An unknown platform shares the Android set, while the editor
  // has a set of its own.
  const Case cases[] = {
      {RuntimePlatform::Android, "develop", &AppAdSettings::DevSetting_And()},
      {RuntimePlatform::Android, "", &AppAdSettings::DevSetting_And()},
      {RuntimePlatform::IPhonePlayer, "anything", &AppAdSettings::DevSetting_iOS()},
      {RuntimePlatform::Android, "release", &AppAdSettings::RelSetting_And()},
      {RuntimePlatform::Other, "release_old", &AppAdSettings::RelSetting_And()},
      {RuntimePlatform::IPhonePlayer, "release", &AppAdSettings::RelSetting_iOS()},
      {RuntimePlatform::Editor, "release", &AppAdSettings::EditorSetting()},
  };
  for (const Case& c : cases) {
    // Set before Init, because that is when the platform decides which unit set is taken.
    AdPlatform::Set(c.platform);
    AppAdSettings s;
    ASSERT_TRUE(s.Init(c.mode));
    // Compares addresses, so the set must be the very object its accessor returns and not an equal
    // copy.
    EXPECT_EQ(s.CurrentSetting(), c.expected) << (c.mode ? *c.mode : "null");
    EXPECT_FALSE(s.Init(std::string("develop")));
  }
  AdPlatform::Set(RuntimePlatform::Android);
  EXPECT_EQ(AppAdSettings::DevSetting_And().Find(AD_TYPE::Reword)->id, "ca-app-pub-3940256099942544/5224354917");
  EXPECT_EQ(AppAdSettings::DevSetting_iOS().Find(AD_TYPE::Rectangle)->id, "ca-app-pub-3940256099942544/2934735716");
  // A type without a unit gives null, so a caller must check the result before reading an id.
  EXPECT_EQ(AppAdSettings::RelSetting_And().Find(AD_TYPE::AppOpenAd), nullptr);
  EXPECT_FALSE(AppAdSettings::RelSetting_iOS().PangleAppId().has_value());
}

TEST_F(ManagerTest, InsideTheEditorEveryLoadIsForTheUnexpectedPlatformAndFails) {
  AdPlatform::Set(RuntimePlatform::Editor);
  // Failing loads do not hold up start-up: the manager still reaches Ready, and the errors arrive
  // afterwards.
  StartReady("release");
  ASSERT_TRUE(StepUntil([&] { return manager->RewardState() == eRewardState::LoadError; }, 200));
  ASSERT_TRUE(StepUntil([&] { return manager->InterstitialState() == eInterstitialState::LoadError; }, 200));
  ASSERT_TRUE(StepUntil([&] { return manager->BannerState() == eBannerState::LoadError; }, 200));
  EXPECT_TRUE(log.Contains("with message: Invalid ad unit id 'unexpected_platform'."));
}

TEST_F(ManagerTest, RequestsBeforeReadyAreRefused) {
  Counts c;
  EXPECT_FALSE(manager->Async_RequestReward(RewardRecord(c)));
  EXPECT_FALSE(manager->Async_RequestInterstitial(InterstitialRecord(c)));
  // Init alone does not open the gate: the state is then AdmobInit, and requests stay refused
  // until Ready.
  manager->Init(std::string("develop"));
  EXPECT_FALSE(manager->Async_RequestReward(RewardRecord(c)));
  EXPECT_FALSE(manager->CanRequestReward());
  EXPECT_EQ(c.fail, 0) << "a refused record hears nothing";
}

TEST_F(ManagerTest, ARewardWatchedToTheEndIsReportedOnceAndReloads) {
  StartReady();
  ASSERT_TRUE(StepUntil([&] { return manager->IsLoadedReward(); }));
  Counts c;
  ASSERT_TRUE(manager->Async_RequestReward(RewardRecord(c)));
  EXPECT_EQ(manager->RewardState(), eRewardState::Showing);
  // A separate tally, so a result delivered to the refused record could not hide among the first
  // one's.
  Counts other;
  EXPECT_FALSE(manager->Async_RequestReward(RewardRecord(other))) << "already showing";
  WatchToTheEnd();
  // Waits for an outcome of any kind, so a wrong one fails the checks below instead of running
  // into the limit.
  ASSERT_TRUE(StepUntil([&] { return c.rewarded + c.skipped + c.fail > 0; }, 200));
  // Two more seconds leave room for a duplicate report to show up and for the 0.1 s reload to
  // finish.
  Step(120);
  EXPECT_EQ(c.rewarded, 1);
  EXPECT_EQ(c.skipped + c.fail, 0);
  EXPECT_EQ(other.rewarded + other.skipped + other.fail, 0);
  EXPECT_TRUE(manager->IsLoadedReward()) << "reloaded after the result";
}

// While loading, a request is accepted and shown once loaded; a second
// request replaces the first, and only the second hears the outcome.
TEST_F(ManagerTest, TwoRequestsWhileLoadingGiveOneResultToTheSecond) {
  // A three-second load is about 180 frames, long enough for both requests to arrive while it
  // runs. It is set before start-up because loading begins there.
  SetFormat(AdFormat::Interstitial, 1.0, 3.0);
  StartReady();
  ASSERT_EQ(manager->InterstitialState(), eInterstitialState::Loading);
  Counts first, second;
  EXPECT_TRUE(manager->Async_RequestInterstitial(InterstitialRecord(first)));
  EXPECT_TRUE(manager->Async_RequestInterstitial(InterstitialRecord(second)));
  // The limit of 400 frames covers the 180 of the load. No further request is made: the pending
  // one opens the ad by itself.
  ASSERT_TRUE(StepUntil([&] { return sdk().overlay().isOpen(); }, 400));
  EXPECT_EQ(manager->InterstitialState(), eInterstitialState::Showing);
  WatchToTheEnd();
  Step(5);
  EXPECT_EQ(first.rewarded + first.fail, 0);
  EXPECT_EQ(second.rewarded, 1);
  EXPECT_EQ(second.fail, 0);
}

TEST_F(ManagerTest, ALoadThatFailsAfterItsRetriesFailsThePendingRequestAndTheNextReloads) {
  // Set before start-up so that the very first load, and the retries after it, find no ad.
  SetFormat(AdFormat::Rewarded, 0.0);
  StartReady();
  Counts c;
  // Accepted although no ad can come: a request made during loading is kept, and its record hears
  // the failure once the retries are used up.
  ASSERT_TRUE(manager->Async_RequestReward(RewardRecord(c)));
  ASSERT_TRUE(StepUntil([&] { return c.fail > 0; }, 200));
  EXPECT_EQ(manager->RewardState(), eRewardState::LoadError);
  // Half a second more, to catch a second failure report for the same request.
  Step(30);
  EXPECT_EQ(c.fail, 1);
  // The network recovers: a request in LoadError reloads and shows once loaded.
  SetFormat(AdFormat::Rewarded, 1.0);
  Counts again;
  ASSERT_TRUE(manager->Async_RequestReward(RewardRecord(again)));
  EXPECT_EQ(manager->RewardState(), eRewardState::Loading);
  ASSERT_TRUE(StepUntil([&] { return sdk().overlay().isOpen(); }, 100));
}

// A network that never answers is ended by the SDK's request time-out,
// three times, and the pending request then counts as failed.
TEST_F(ManagerTest, AnAdThatNeverAnswersTimesOutAsFailed) {
  ads::AdSimConfig cfg = Config();
  // One second per attempt makes three attempts about 180 frames, the centre of the range checked
  // below.
  cfg.request_timeout = 1.0;
  cfg.of(AdFormat::Rewarded).answers = false;
  Configure(cfg);
  StartReady();
  Counts c;
  ASSERT_TRUE(manager->Async_RequestReward(RewardRecord(c)));
  int frames = 0;
  // Stepped by hand rather than with StepUntil, because the number of frames is itself checked.
  // The limit of 1000 ends the loop if no failure is reported.
  while (c.fail == 0 && frames < 1000) {
    Step();
    ++frames;
  }
  EXPECT_EQ(c.fail, 1);
  // Half a second either way allows for the part of the first attempt that ran before counting
  // began and for any gap between attempts.
  EXPECT_GE(frames, 3 * 60 - 30);
  EXPECT_LE(frames, 3 * 60 + 30);
  EXPECT_EQ(log.Count("with message: Request timed out."), 3);
}

TEST_F(ManagerTest, AShowFailureFailsTheRequestAndReloads) {
  ads::AdSimConfig cfg = Config();
  // Loading still succeeds; only the display fails, so this takes the show path and not the load
  // retries.
  cfg.of(AdFormat::Rewarded).show_failure = "Display failed.";
  Configure(cfg);
  StartReady();
  ASSERT_TRUE(StepUntil([&] { return manager->IsLoadedReward(); }));
  Counts c;
  ASSERT_TRUE(manager->Async_RequestReward(RewardRecord(c)));
  ASSERT_TRUE(StepUntil([&] { return c.fail > 0; }, 30));
  // The reload has already begun by the time the failure is heard, so the next request finds a
  // load under way.
  EXPECT_EQ(manager->RewardState(), eRewardState::Loading);
}

// The app-open ad does not show on return right after another ad took
// the screen; without one it does.
TEST_F(ManagerTest, TheAppOpenAdStaysAwayRightAfterAnotherAd) {
  for (bool other : {true, false}) {
    SCOPED_TRACE(other ? "after an interstitial" : "no other ad");
    // Each pass needs a manager that has shown nothing yet, so the one from set-up or from the
    // previous pass is removed first.
    engine.DestroyAndDetach(manager->gameObject());
    Step();
    manager = engine.CreateGameObject("App")->AddComponent<AppAdManagerV2>();
    // Without a rectangle, whose load also counts as another ad's content.
    ASSERT_TRUE(manager->Init(std::make_shared<AppAdSettings::AdSetting>(std::map<AD_TYPE, AppAdSettings::UnitSetting>{
        {AD_TYPE::Interstitial, {"ca-app-pub-3940256099942544/1033173712"}},
        {AD_TYPE::AppOpenAd, {"ca-app-pub-3940256099942544/3419835294"}}})));
    // Started from an explicit unit set, the manager has no mode to report.
    EXPECT_FALSE(manager->Mode().has_value());
    ASSERT_TRUE(StepUntil([&] { return manager->State() == eState::Ready; }, 200));
    ASSERT_TRUE(StepUntil(
        [&] { return manager->IsLoadedInterstitial() && manager->AppOpenAdState() == eAppOpenState::Ready; }));
    // Showing on return is a setting of its own, and both passes switch it on, so only the earlier
    // interstitial differs between them.
    manager->SetAppOpenAdShowOnForeground(true);
    EXPECT_TRUE(manager->IsAppOpenAdShowOnForeground());
    auto open_results = std::make_shared<AppOpenAdResultEvents>();
    int shows = 0;
    open_results->OnShow.AddListener([&] { ++shows; });
    manager->SetAppOpenAdResultEvents(open_results);
    if (other) {
      Counts c;
      ASSERT_TRUE(manager->Async_RequestInterstitial(InterstitialRecord(c)));
      WatchToTheEnd();
      // The interstitial must be completely finished before the application leaves, or its open
      // overlay could be what keeps the app-open ad away.
      ASSERT_TRUE(StepUntil([&] { return c.rewarded == 1; }, 30));
    }
    engine.SendApplicationFocus(false);
    // Sits between the two focus calls: leaving records the time, this moves it 200 back, and
    // returning measures from it. The absence then looks long without stepping through it.
    static_cast<AppAdAppOpen*>(manager->appAdAppOpenAd.get())->_applicationLeaveTime -= 200;
    engine.SendApplicationFocus(true);
    Step(60);
    EXPECT_EQ(shows, other ? 0 : 1);
    EXPECT_EQ(manager->AppOpenAdState() == eAppOpenState::Showing, !other);
    // Only the pass without an interstitial leaves an ad open; it is closed so that it does not
    // stay on the shared overlay.
    if (sdk().overlay().isOpen()) {
      WatchToTheEnd();
      Step(2);
    }
  }
}

TEST_F(ManagerTest, ABannerClickPreemptsTheAppOpenAd) {
  StartReady();
  manager->ShowBanner(ads::AdPosition::Bottom);
  ASSERT_TRUE(StepUntil([&] { return manager->IsBannerShowing(); }));
  Step(2);
  auto* open = static_cast<AppAdAppOpen*>(manager->appAdAppOpenAd.get());
  // The rectangle's load reports its content as opened too, as the
  // original flow has it; start from a clear flag.
  EXPECT_TRUE(open->_onShowedOtherAd);
  open->OnFailedToShowOtherAd();
  // The strip is 960 x 150 px, centred at the bottom.
  Tap({540, 75});
  Step(2);
  EXPECT_TRUE(open->_onShowedOtherAd);
  EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
  // Hiding takes the banner off the screen but keeps its ad, so it still counts as loaded.
  manager->HideBanner();
  EXPECT_FALSE(manager->IsBannerShowing());
  EXPECT_TRUE(manager->IsLoadedBanner());
}

// A consent answer from a prompt moves the start-up on, whatever it is;
// until it comes the manager waits in AttInit.
TEST_F(ManagerTest, AnUndeterminedConsentWaitsForThePromptsAnswer) {
  // The last text is unknown and maps to the error status, which must move start-up on just as a
  // refusal does.
  for (const char* answer : {"authorized", "denied", "restricted", "nonsense"}) {
    SCOPED_TRACE(answer);
    // A second manager beside the one from set-up, which is left uninitialised here and so takes
    // no part.
    auto* m = engine.CreateGameObject("App2")->AddComponent<AppAdManagerV2>();
    ATT::ATTAlertResultCallback prompt;
    // Both hooks are replaced before Init because Init uses them at once. The request hook only
    // stores the callback, which lets the test choose when the answer comes.
    m->attStatus = [] { return ATT::ATTStatus::notDetermined; };
    m->attRequest = [&prompt](ATT::ATTAlertResultCallback cb) { prompt = std::move(cb); };
    log.Clear();
    ASSERT_TRUE(m->Init(std::string("develop")));
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(log.Contains("Init without ATT popup"));
    // Frames alone must not move the state; only the stored callback can.
    Step(10);
    EXPECT_EQ(m->State(), eState::AttInit);
    EXPECT_EQ(m->RewardState(), eRewardState::None);
    prompt(ATT::StatusStrToEnumStatus(answer));
    // No frame lies between the answer and this check, so the callback itself changes the state.
    EXPECT_EQ(m->State(), eState::AdmobInit);
    ASSERT_TRUE(StepUntil([&] { return m->State() == eState::Ready; }, 100));
    // Removed within the pass, because its request hook refers to a local variable that ends with
    // the pass.
    engine.DestroyAndDetach(m->gameObject());
  }
}

}  // namespace
}  // namespace heist
