// The format wrappers over the simulated SDK: retries, expiry, refused
// shows, the rewarded result rule, and the banner's and rectangle's show
// requests.
#include "AdsFixture.h"

#include "game/admobwrapper/AppAdAppOpen.h"
#include "game/admobwrapper/AppAdBannerV2.h"
#include "game/admobwrapper/AppAdInterstitialV2.h"
#include "game/admobwrapper/AppAdRectangleV2.h"
#include "game/admobwrapper/AppAdRewardV2.h"

#include <chrono>
#include <functional>
#include <memory>

namespace heist {
namespace {

using ads::AdFormat;
using test::AdsFixture;
constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

// The wrappers are built here as plain objects, not as components of the scene. Step runs the
// engine and the simulated SDK, while work a wrapper does in its own Update happens only where a
// test calls it.
class WrapperTest : public AdsFixture {
 public:
  // Starts from Config() and changes the fill rate of one format. A rate of 0 refuses every
  // request, 1 fills every one.
  void SetFill(AdFormat f, double rate) {
    ads::AdSimConfig c = Config();
    c.of(f).fill_rate = rate;
    Configure(c);
  }
};

// Every wrapper tries a unit three times per load, then reports one
// failure and waits; the next ReLoad (the banner: the next Show) tries
// three times again.
TEST_F(WrapperTest, ThreeFailedTriesEndInOneLoadFailureUntilTheNextReload) {
  struct Case {
    const char* name;
    AdFormat format;
    // Makes the wrapper, starts its load with `failed` counting OnLoadFailed,
    // and returns: is it in LoadError; try again.
    std::function<std::pair<std::function<bool()>, std::function<void()>>(int& failed)> start;
  };
  // The wrappers live outside the table because `start` returns closures that still use them by
  // reference after it has returned.
  std::unique_ptr<AppAdRewardV2> reward;
  std::unique_ptr<AppAdInterstitialV2> inter;
  std::unique_ptr<AppAdAppOpen> open;
  std::unique_ptr<AppAdBannerV2> banner;
  AppAdRewardEvents rev;
  AppAdInterstitialEvents iev;
  AppAdAppOpenAdEvents oev;
  AppAdBannerEvents bev;
  const Case cases[] = {
      {"reward", AdFormat::Rewarded,
       [&](int& failed) {
         reward = std::make_unique<AppAdRewardV2>(engine);
         rev.OnLoadFailed.AddListener([&failed](const std::string&) { ++failed; });
         EXPECT_TRUE(reward->Init());
         EXPECT_TRUE(reward->Load(kUnit, nullptr, &rev));
         return std::make_pair(std::function<bool()>([&] { return reward->State() == eRewardState::LoadError; }),
                               std::function<void()>([&] { EXPECT_TRUE(reward->ReLoad()); }));
       }},
      {"interstitial", AdFormat::Interstitial,
       [&](int& failed) {
         inter = std::make_unique<AppAdInterstitialV2>(engine);
         iev.OnLoadFailed.AddListener([&failed](const std::string&) { ++failed; });
         EXPECT_TRUE(inter->Init());
         EXPECT_TRUE(inter->Load(kUnit, nullptr, &iev));
         return std::make_pair(std::function<bool()>([&] { return inter->State() == eInterstitialState::LoadError; }),
                               std::function<void()>([&] { EXPECT_TRUE(inter->ReLoad()); }));
       }},
      {"app open", AdFormat::AppOpen,
       [&](int& failed) {
         open = std::make_unique<AppAdAppOpen>(engine);
         oev.OnLoadFailed.AddListener([&failed](const std::string&) { ++failed; });
         EXPECT_TRUE(open->Init());
         EXPECT_TRUE(open->Load(kUnit, nullptr, &oev));
         return std::make_pair(std::function<bool()>([&] { return open->State() == eAppOpenState::LoadError; }),
                               std::function<void()>([&] { EXPECT_TRUE(open->ReLoad()); }));
       }},
      {"banner", AdFormat::Banner,
       [&](int& failed) {
         banner = std::make_unique<AppAdBannerV2>(engine);
         bev.OnLoadFailed.AddListener([&failed](const std::string&) { ++failed; });
         EXPECT_TRUE(banner->Init());
         banner->Load(kUnit, std::nullopt, nullptr, &bev);
         return std::make_pair(std::function<bool()>([&] { return banner->State() == eBannerState::LoadError; }),
                               std::function<void()>([&] { banner->Show(); }));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetFill(c.format, 0.0);
    log.Clear();
    int failed = 0;
    // `start` has already begun the load when it returns, so the next line only has to wait for
    // the outcome.
    auto [in_error, again] = c.start(failed);
    ASSERT_TRUE(StepUntil(in_error, 200));
    // Half a second more at 60 frames a second, so that a fourth try or a second report would be
    // caught by the counts below.
    Step(30);
    EXPECT_EQ(failed, 1);
    // The app-open wrapper words its failure differently, so each format is checked for three
    // lines of its own wording and none of the other.
    EXPECT_EQ(log.Count("event received with message: No fill."), 0 + (c.format == AdFormat::AppOpen ? 0 : 3));
    EXPECT_EQ(log.Count("Failed to load the ad. message: No fill."), c.format == AdFormat::AppOpen ? 3 : 0);
    again();
    // The state has to leave LoadError at once. Otherwise the wait below would end immediately on
    // the old failure.
    EXPECT_FALSE(in_error());
    ASSERT_TRUE(StepUntil(in_error, 200));
    EXPECT_EQ(failed, 2);
    // Both wordings contain "No fill.", so this counts three lines from each of the two loads,
    // whichever the format.
    EXPECT_EQ(log.Count("No fill."), 6);
  }
}

// A unit id of nothing but white space is as blank as an empty one: the
// app-open wrapper does not try it again.
TEST_F(WrapperTest, AnAppOpenAdWithABlankUnitIsNotReloaded) {
  for (const char* unit : {"", "   ", "\t"}) {
    SCOPED_TRACE(testing::Message() << "unit '" << unit << "'");
    AppAdAppOpen open(engine);
    AppAdAppOpenAdEvents ev;
    ASSERT_TRUE(open.Init());
    // Load itself accepts a blank unit, and the failure comes later as LoadError. Only ReLoad
    // refuses, and it leaves the state as it was.
    ASSERT_TRUE(open.Load(unit, nullptr, &ev));
    ASSERT_TRUE(StepUntil([&] { return open.State() == eAppOpenState::LoadError; }, 200));
    EXPECT_FALSE(open.ReLoad());
    EXPECT_EQ(open.State(), eAppOpenState::LoadError);
  }
}

TEST_F(WrapperTest, ALoadedAdIsShownOnlyWhileYoungAndAnExpiredOneIsReloaded) {
  AppAdRewardV2 reward(engine);
  AppAdInterstitialV2 inter(engine);
  AppAdRewardEvents rev;
  AppAdInterstitialEvents iev;
  int loaded = 0;
  // Both wrappers share one counter: 2 means both have loaded, 4 that both have loaded again.
  rev.OnLoaded.AddListener([&] { ++loaded; });
  iev.OnLoaded.AddListener([&] { ++loaded; });
  // Before a load nothing can be shown.
  EXPECT_FALSE(reward.Show());
  ASSERT_TRUE(reward.Init() && inter.Init());
  EXPECT_FALSE(reward.Show());
  ASSERT_TRUE(reward.Load(kUnit, nullptr, &rev) && inter.Load(kUnit, nullptr, &iev));
  EXPECT_FALSE(reward.Show()) << "still loading";
  ASSERT_TRUE(StepUntil([&] { return loaded == 2; }, 100));
  // 57 minutes and one second later both ads are too old to show.
  sdk().AdvanceUtc(std::chrono::seconds(3421));
  // Show refuses an ad that is too old but does not replace it, so the state is still Ready here.
  EXPECT_FALSE(reward.Show());
  EXPECT_FALSE(inter.Show());
  EXPECT_EQ(reward.State(), eRewardState::Ready);
  // Update is what notices the age and starts the new load, so an owner that stops calling it
  // keeps a stale ad.
  reward.Update();
  inter.Update();
  EXPECT_EQ(reward.State(), eRewardState::Loading);
  EXPECT_EQ(inter.State(), eInterstitialState::Loading);
  ASSERT_TRUE(StepUntil([&] { return loaded == 4; }, 100));
  EXPECT_TRUE(reward.Show());
}

TEST_F(WrapperTest, AnAdAtFiftySixMinutesIsStillShown) {
  AppAdInterstitialV2 inter(engine);
  AppAdInterstitialEvents iev;
  ASSERT_TRUE(inter.Init() && inter.Load(kUnit, nullptr, &iev));
  ASSERT_TRUE(StepUntil([&] { return inter.State() == eInterstitialState::Ready; }, 100));
  // 3419 s is 56 min 59 s, one second short of the 57 minutes (3420 s) that the test above passes
  // by one second. Together they pin the limit from both sides.
  sdk().AdvanceUtc(std::chrono::seconds(3419));
  // Update would start a reload if the ad counted as expired, so it has to run before the state is
  // checked.
  inter.Update();
  EXPECT_EQ(inter.State(), eInterstitialState::Ready);
  EXPECT_TRUE(inter.Show());
}

// The rewarded result is decided on the 61st wrapper update after the
// close: watched to the end it is OnRewarded, closed early OnSkipped.
TEST_F(WrapperTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
  for (bool early : {false, true}) {
    SCOPED_TRACE(early ? "closed early" : "watched");
    ads::AdSimConfig c = Config();
    c.of(AdFormat::Rewarded).close_early = early;
    // Two seconds are 120 frames at 60 a second, well inside the 200 frames allowed below.
    c.of(AdFormat::Rewarded).length = 2.0;
    Configure(c);
    AppAdRewardV2 reward(engine);
    AppAdRewardEvents rev;
    int rewarded = 0, skipped = 0;
    rev.OnRewarded.AddListener([&] { ++rewarded; });
    rev.OnSkipped.AddListener([&] { ++skipped; });
    ASSERT_TRUE(reward.Init() && reward.Load(kUnit, nullptr, &rev));
    // The wrapper is updated inside the condition, so it gets its turns while the frames pass.
    ASSERT_TRUE(StepUntil([&] {
      reward.Update();
      return reward.State() == eRewardState::Ready;
    }));
    ASSERT_TRUE(reward.Show());
    int frames = 0;
    // Only the watched pass taps the close button; with close_early set the advert has to close
    // without a tap.
    if (!early) {
      ASSERT_TRUE(StepUntil([&] { return sdk().overlay().closeButtonShown(); }, 200));
      TapClose();
    }
    ASSERT_TRUE(StepUntil([&] { return !sdk().overlay().isOpen(); }, 200));
    // The close reaches the wrapper through a callback, so the flag may be set a little after the
    // overlay is gone. Update is deliberately not called while waiting, or the count below would
    // start too late.
    ASSERT_TRUE(StepUntil([&] { return reward.WaitingResult.load(); }, 5));
    // Counts updates until either listener fires. Sixty pass without a result and the 61st brings
    // it, so the loop ends with `frames` at 61; the bound of 100 stops it if no result ever comes.
    while (rewarded + skipped == 0 && frames < 100) {
      reward.Update();
      ++frames;
      Step();
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(rewarded, early ? 0 : 1);
    EXPECT_EQ(skipped, early ? 1 : 0);
    // The result does not move the wrapper on: it stays in Showing and loads nothing new by
    // itself.
    EXPECT_EQ(reward.State(), eRewardState::Showing) << "the owner reloads";
  }
}

TEST_F(WrapperTest, AShowFailureIsReportedOnceAndLeavesShowError) {
  ads::AdSimConfig c = Config();
  c.of(AdFormat::Interstitial).show_failure = "Display failed.";
  Configure(c);
  AppAdInterstitialV2 inter(engine);
  AppAdInterstitialEvents iev;
  std::vector<std::string> failures;
  iev.OnShowFailed.AddListener([&](const std::string& m) { failures.push_back(m); });
  ASSERT_TRUE(inter.Init() && inter.Load(kUnit, nullptr, &iev));
  ASSERT_TRUE(StepUntil([&] { return inter.State() == eInterstitialState::Ready; }));
  // Show returns true although the display is going to fail. The return value says only that the
  // show was started, and the failure comes later through OnShowFailed.
  ASSERT_TRUE(inter.Show());
  Step(5);
  // Comparing the whole list checks the text and the single report together.
  EXPECT_EQ(failures, std::vector<std::string>{"Display failed."});
  EXPECT_EQ(inter.State(), eInterstitialState::ShowError);
  EXPECT_FALSE(sdk().overlay().isOpen());
}

TEST_F(WrapperTest, DisposeWithoutAnAdChangesAFullScreenWrapperButAlwaysEndsABanner) {
  AppAdRewardV2 reward(engine);
  AppAdBannerV2 banner(engine);
  AppAdRectangleV2 rect(engine);
  reward.Init();
  banner.Init();
  rect.Init();
  // None of the three has loaded anything. The rewarded wrapper then has nothing to let go of and
  // stays Inited, while the banner and the rectangle move to Dispose all the same.
  reward.Dispose();
  banner.Dispose();
  rect.Dispose();
  EXPECT_EQ(reward.State(), eRewardState::Inited);
  EXPECT_EQ(banner.State(), eBannerState::Dispose);
  EXPECT_EQ(rect.State(), eRectangleState::Dispose);
}

// A banner asked for before it has loaded appears once it loads, at the
// stored anchor; a second Show moves it without hiding it; Hide takes it
// away. On a 1080-pixel-wide phone (3 px per dp) the strip is 960 x 150.
TEST_F(WrapperTest, ABannerAppearsWhenLoadedAtItsAnchorAndMovesWithoutHiding) {
  AppAdBannerV2 banner(engine);
  AppAdBannerEvents bev;
  ASSERT_TRUE(banner.Init());
  banner.Load(kUnit, std::nullopt, nullptr, &bev);
  // Asked for while still loading: the state does not change, and the request and its anchor are
  // kept until the ad arrives.
  banner.Show(ads::AdPosition::Bottom);
  EXPECT_EQ(banner.State(), eBannerState::Loading);
  ASSERT_TRUE(StepUntil([&] { return banner.State() == eBannerState::Ready; }, 100));
  Step(2);
  // The id is taken once and used to the end, so the later checks follow the same strip and would
  // not accept a new one in its place.
  int strip = banner.bannerView->stripId();
  ads::AdOverlay& overlay = sdk().overlay();
  EXPECT_TRUE(overlay.stripShown(strip));
  // 320 x 50 dp at 3 px per dp.
  EXPECT_EQ(overlay.stripSize(strip), glm::vec2(960, 150));
  // Centred across: (1080 - 960) / 2 = 60. The height is counted from the bottom edge, so a bottom
  // banner is at 0 and a top one at 1920 - 150 = 1770.
  EXPECT_EQ(overlay.stripOrigin(strip), glm::vec2(60, 0));
  // No frame runs between this call and the checks, so the move takes effect at once.
  banner.Show(ads::AdPosition::Top);
  EXPECT_TRUE(overlay.stripShown(strip));
  EXPECT_EQ(overlay.stripOrigin(strip), glm::vec2(60, 1920 - 150));
  banner.Hide();
  EXPECT_FALSE(overlay.stripShown(strip));
  EXPECT_FALSE(banner.IsShow());
}

TEST_F(WrapperTest, TheRectangleSitsAtItsConvertedPositionAndReportsItsScreenSize) {
  AppAdRectangleV2 rect(engine);
  AppAdRectangleEvents rev;
  // With no view yet there is nothing to measure, and the size is zero.
  EXPECT_EQ(rect.GetSizeOnScreen(), glm::vec2(0, 0));
  ASSERT_TRUE(rect.Init());
  rect.Load(kUnit, std::nullopt, nullptr, &rev);
  // The position is worked out during Load, before any ad has arrived.
  ASSERT_TRUE(rect.adPosition);
  EXPECT_EQ(rect.adPosition->yPosDp, 320);
  // The 300 dp wide rectangle is centred on a screen of 1080 / 3 = 360 dp: (360 - 300) / 2 = 30.
  EXPECT_EQ(rect.adPosition->xPosDp, 30);
  rect.Show();
  ASSERT_TRUE(StepUntil([&] { return rect.State() == eRectangleState::Ready; }, 100));
  Step(2);
  int strip = rect.bannerView->stripId();
  EXPECT_TRUE(sdk().overlay().stripShown(strip));
  // 300 x 250 dp at 3 px per dp. The expected origin turns the distance from the top into one from
  // the bottom: 1920 - 960 - 750 = 210.
  EXPECT_EQ(sdk().overlay().stripSize(strip), glm::vec2(900, 750));
  // Top edge 320 dp (960 px) down, left edge 30 dp (90 px) in.
  EXPECT_EQ(sdk().overlay().stripOrigin(strip), glm::vec2(90, 1920 - 960 - 750));
  EXPECT_EQ(rect.GetSizeOnScreen(), glm::vec2(900, 750));
}

// The app-open ad shows on return only after more than 180 s away, after
// the foreground delay, and not when another ad took the screen meanwhile.
TEST_F(WrapperTest, AnAppOpenAdShowsOnReturnOnlyAfterLongAbsenceAndNoOtherAd) {
  struct Case {
    const char* name;
    double away;  // seconds of real time in the background
    bool other_ad;
    bool show_on_foreground;
    bool shown;
  };
  // 181 and 179 seconds stand on either side of the 180-second limit. The last two rows are away
  // long enough, so only their own switch can keep the ad from showing.
  const Case cases[] = {
      {"long absence", 181, false, true, true},
      {"short absence", 179, false, true, false},
      {"another ad was shown", 181, true, true, false},
      {"switch off", 181, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppAdAppOpen open(engine);
    AppAdAppOpenAdEvents ev;
    int shows = 0;
    ev.OnShow.AddListener([&] { ++shows; });
    ASSERT_TRUE(open.Init() && open.Load(kUnit, nullptr, &ev));
    ASSERT_TRUE(StepUntil([&] {
      open.Update();
      return open.State() == eAppOpenState::Ready;
    }));
    open.SetShowOnForeground(c.show_on_foreground);
    engine.SendApplicationFocus(false);
    // The wrapper is told directly that the game has lost focus. This comes before the next line,
    // which shifts the leave time it relies on.
    open.OnApplicationFocus(false);
    // Moves the moment of leaving into the past instead of waiting. The clock is real time, so the
    // 179 s case has one second to spare before it would count as a long absence.
    open._applicationLeaveTime -= c.away;
    // Reported while the game is still away, as when another format's advert is what took the
    // player out of it.
    if (c.other_ad) open.OnShowOtherAd();
    // Only the engine is told of the return; the test does not pass it to the wrapper by hand.
    engine.SendApplicationFocus(true);
    // One second at 60 frames a second, enough for the foreground delay to run out. The refused
    // cases wait just as long, so a late show would be caught too.
    for (int i = 0; i < 60; ++i) {
      open.Update();
      Step();
    }
    // State, overlay and event have to agree, so an ad that opens without its event, or the
    // reverse, fails the case.
    EXPECT_EQ(open.State() == eAppOpenState::Showing, c.shown);
    EXPECT_EQ(sdk().overlay().isOpen(), c.shown);
    EXPECT_EQ(shows, c.shown ? 1 : 0);
    // The screen has to be free again before the next case, which expects its overlay to be open
    // only through its own ad.
    if (sdk().overlay().isOpen()) {
      ASSERT_TRUE(StepUntil([&] { return sdk().overlay().closeButtonShown(); }, 200));
      TapClose();
      Step(2);
    }
  }
}

}  // namespace
}  // namespace heist
