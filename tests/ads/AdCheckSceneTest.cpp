// "AdCheck" run as a person would, with `--ads` at full fill: an
// interstitial closed by its button, a rewarded ad watched to its end,
// screenshots of both adverts and of the banner, and a broken simulation
// file that costs one line and leaves the defaults serving.
#include "support/RunHeist.h"
#include "support/ScreenshotPixel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

// Screen pixels (origin bottom-left) of the view's buttons and of the
// advert's close button on a 1080 x 1920 screen.
constexpr int kInterstitialY = 1920 - 330;
constexpr int kRewardedY = 1920 - 465;
constexpr int kBannerTopY = 1920 - 735;
constexpr int kCloseX = 853, kCloseY = 1670;

class AdCheckSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_adcheck_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
    sim = dir / "full_fill.json";
    std::ofstream(sim) << R"({"init_latency": 0.2,
      "interstitial": {"fill_rate": 1.0, "load_latency": 0.1, "length": 1},
      "rewarded": {"fill_rate": 1.0, "load_latency": 0.1, "length": 1},
      "banner": {"fill_rate": 1.0, "load_latency": 0.1}})";
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string Tap(int frame, int x, int y) {
    return std::to_string(frame) + " touch down " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame + 1) + " touch up " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  RunResult Run(const std::string& script, int frames, const fs::path& ads, const std::string& extra = "") {
    fs::path in = dir / "in.txt";
    std::ofstream(in) << script;
    return Heist("--headless --data-dir " + (dir / "data").string() + " --scene AdCheck --ads " + ads.string() +
                 " --input " + in.string() + " --frames " + std::to_string(frames) + " " + extra);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  fs::path dir, sim;
};

TEST_F(AdCheckSceneTest, AScriptedSessionClosesAnInterstitialAndEarnsAReward) {
  RunResult r = Run(Tap(40, 540, kInterstitialY) + Tap(110, kCloseX, kCloseY) + Tap(130, 540, kRewardedY) +
                        Tap(200, kCloseX, kCloseY),
                    300, sim);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "AdCheck: interstitial finished, flg_rewaded true"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "AdCheck: reward granted"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "no reward"), 0) << r.output;
  EXPECT_EQ(Count(r.output, "ErrorScene"), 0) << r.output;
  // Both formats load again after their ad.
  EXPECT_EQ(Count(r.output, "AdCheck: rewarded LOAD_SUCCESS"), 2) << r.output;
}

// Without its close button pressed the interstitial stays up and the
// game's continuation waits.
TEST_F(AdCheckSceneTest, AnUnclosedInterstitialHoldsTheGame) {
  RunResult r = Run(Tap(40, 540, kInterstitialY) + Tap(110, 540, 300), 300, sim);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "AdCheck: show interstitial"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "interstitial finished"), 0) << r.output;
}

TEST_F(AdCheckSceneTest, ScreenshotsShowTheAdvertsAndTheBanner) {
  struct Case {
    const char* file;
    std::string script;
    int frame;
    int px, py;   // image pixel (first row at the top)
    int r, g, b;  // the card's or strip's colour
  };
  const Case cases[] = {
      {"adcheck_interstitial.png", Tap(40, 540, kInterstitialY), 70, 540, 1500, 51, 102, 204},
      {"adcheck_rewarded.png", Tap(40, 540, kRewardedY), 70, 540, 1500, 46, 140, 76},
      {"adcheck_banner.png", Tap(40, 540, kBannerTopY), 70, 540, 10, 230, 140, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path png = fs::path(HEIST_TEST_OUTPUT) / c.file;
    fs::remove(png);
    RunResult r = Run(c.script, c.frame + 2, sim,
                      "--screenshot " + png.string() + " --screenshot-frame " + std::to_string(c.frame));
    ASSERT_EQ(r.status, 0) << r.output;
    test::ExpectScreenshotPixel(png, c.px, c.py, c.r, c.g, c.b, r.output);
  }
}

TEST_F(AdCheckSceneTest, ABrokenSimulationFileIsOneLineAndTheDefaultsServe) {
  fs::path broken = dir / "broken.json";
  std::ofstream(broken) << R"({"interstitial": {"fill_rate": 0.0, "length": "forever"}})";
  for (const fs::path& file : {broken, dir / "absent.json"}) {
    SCOPED_TRACE(file.string());
    RunResult r = Run(Tap(60, 540, kInterstitialY), 80, file);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, file.string()), 1) << r.output;
    EXPECT_EQ(Count(r.output, "the default simulation serves"), 1) << r.output;
    // The defaults fill the request: the advert is up.
    EXPECT_EQ(Count(r.output, "AdCheck: interstitial SHOW"), 1) << r.output;
  }
}

}  // namespace
}  // namespace heist
