// The simulated SDK itself: callbacks off the main thread, answers on
// fixed frames, the advert taking the game's input and giving it back.
#include "AdsFixture.h"

#include "engine/core/Component.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/RewardedAd.h"

#include <atomic>
#include <thread>

namespace heist {
namespace {

using ads::AdFormat;
using test::AdsFixture;
constexpr const char* kUnit = "ca-app-pub-3940256099942544/1033173712";

// What a game component sees of the pointer in its Update.
class InputProbe : public ComponentOf<InputProbe> {
 public:
  static constexpr const char* kTypeName = "AdsInputProbe";
  static const FieldList& Fields() {
    static const FieldList fields;
    return fields;
  }
  int touches = -1;
  bool mouse = false;
  bool key = false;
  void Update() override {
    const Input& in = engine().input();
    touches = in.touchCount();
    mouse = in.GetMouseButton(0);
    key = in.GetKey(KeyCode::Space);
  }
};

class SdkTest : public AdsFixture {};

TEST_F(SdkTest, CallbacksComeOnAnotherThreadAndStartUpReportsEveryAdapter) {
  std::atomic<bool> off_main{false};
  int adapters = 0;
  const std::thread::id main = std::this_thread::get_id();
  sdk().Initialize([&](const ads::InitializationStatus& s) {
    off_main = std::this_thread::get_id() != main;
    for (const auto& [name, st] : s.adapters)
      if (st.state == ads::AdapterState::Ready) ++adapters;
  });
  EXPECT_EQ(adapters, 0) << "start-up completes later";
  Step(7);  // 0.1 s
  EXPECT_TRUE(off_main);
  EXPECT_GE(adapters, 1);
}

// With frame counting, the same requests are answered on the same frames.
TEST_F(SdkTest, AnswersLandOnTheConfiguredFrame) {
  ads::AdSimConfig c = Config();
  c.of(AdFormat::Interstitial).load_latency = 0.5;
  Configure(c);
  ads::InterstitialAd ad(engine, kUnit);
  std::atomic<long> loaded_at{-1};
  ad.OnAdLoaded = [&] { loaded_at = engine.time().frameCount; };
  ad.LoadAd({});
  long start = engine.time().frameCount;
  Step(40);
  EXPECT_EQ(loaded_at - start, 30);
  EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(SdkTest, FillRateDrawsAreFixedBySeed) {
  auto fills = [&](unsigned seed) {
    ads::AdSimConfig c = Config();
    c.seed = seed;
    c.of(AdFormat::Banner).fill_rate = 0.5;
    Configure(c);
    std::string out;
    for (int i = 0; i < 40; ++i) out += sdk().DrawFill(AdFormat::Banner) ? '1' : '0';
    return out;
  };
  std::string a = fills(3);
  EXPECT_EQ(a, fills(3));
  EXPECT_NE(a, fills(4));
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

// While the advert is up the game's components see no touch, mouse or key;
// the press that closes the advert stays the advert's until released, and
// the next press is the game's again.
TEST_F(SdkTest, AFullScreenAdTakesTheGamesInputAndGivesItBack) {
  auto* probe = engine.CreateGameObject("Game")->AddComponent<InputProbe>();
  ads::RewardedAd ad(engine, kUnit);
  ad.LoadAd({});
  ASSERT_TRUE(StepUntil([&] { return ad.IsLoaded(); }, 60));
  // A finger already on the screen, and a key held.
  Step(1, {{InputEvent::Kind::TouchDown, 100, 100, 0}, {InputEvent::Kind::KeyDown, 0, 0, 0, KeyCode::Space}});
  EXPECT_EQ(probe->touches, 1);
  EXPECT_TRUE(probe->key);
  ad.Show();
  Step();
  EXPECT_EQ(probe->touches, 0);
  EXPECT_FALSE(probe->key);
  EXPECT_TRUE(sdk().inputTaken());
  // Outside the frame the input is whole again (the renderer and the next
  // frame's edges read it).
  EXPECT_EQ(engine.input().touchCount(), 1);
  Step(1, {{InputEvent::Kind::TouchUp, 100, 100, 0}, {InputEvent::Kind::MouseDown, 500, 500, 0}});
  EXPECT_FALSE(probe->mouse);
  Step(1, {{InputEvent::Kind::MouseUp, 500, 500, 0}});
  ASSERT_TRUE(StepUntil([&] { return sdk().overlay().closeButtonShown(); }, 100));
  glm::vec2 close = sdk().overlay().closeButtonCenter();
  Step(1, {{InputEvent::Kind::TouchDown, close.x, close.y, 0}});
  Step(3);
  EXPECT_EQ(probe->touches, 0) << "the closing press is not the game's";
  Step(1, {{InputEvent::Kind::TouchUp, close.x, close.y, 0}});
  EXPECT_FALSE(sdk().overlay().isOpen()) << "the close button works";
  Step();
  Step(1, {{InputEvent::Kind::TouchDown, 300, 300, 0}});
  EXPECT_EQ(probe->touches, 1);
  EXPECT_TRUE(probe->key);
  EXPECT_FALSE(sdk().inputTaken());
}

TEST_F(SdkTest, ShowingWithoutAnAdOrAfterItsLifetimeFails) {
  ads::AdSimConfig c = Config();
  c.of(AdFormat::Interstitial).lifetime = 1.0;
  Configure(c);
  ads::InterstitialAd ad(engine, kUnit);
  std::vector<std::string> faults;
  ad.OnAdFullScreenContentFailed = [&](const ads::AdError& e) { faults.push_back(e.message); };
  ad.Show();
  Step();
  ad.LoadAd({});
  ASSERT_TRUE(StepUntil([&] { return ad.IsLoaded(); }, 60));
  Step(61);
  ad.Show();
  Step();
  ASSERT_EQ(faults.size(), 2u);
  EXPECT_NE(faults[0].find("not ready"), std::string::npos);
  EXPECT_NE(faults[1].find("expired"), std::string::npos);
  EXPECT_FALSE(sdk().overlay().isOpen());
}

TEST_F(SdkTest, ADestroyedAdHearsNothingMore) {
  int loaded = 0;
  {
    ads::InterstitialAd ad(engine, kUnit);
    ad.OnAdLoaded = [&] { ++loaded; };
    ad.LoadAd({});
  }
  auto banner = std::make_unique<ads::BannerView>(engine, kUnit, ads::AdSize::Banner(), ads::AdPosition::Top);
  banner->OnBannerAdLoaded = [&] { ++loaded; };
  banner->LoadAd({});
  banner.reset();
  Step(30);
  EXPECT_EQ(loaded, 0);
}

}  // namespace
}  // namespace heist
