// Sessions of the game through the binary, with the ad network simulated by
// `--ads`: three cleared stages with their interstitials closed by the
// advert's button, a failed stage skipped by a rewarded ad watched to its end, and
// an interstitial that never comes (no fill, no answer) ending in the error
// scene, whose button ends the process. The input scripts are built here
// from frame offsets measured on the main scene: every run is headless and
// counts frames, so the same script meets the same screens.
#include "support/RunHeist.h"
#include "support/ScreenshotPixel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

// Screen pixels (origin bottom-left) on the 1080 x 1920 headless screen.
struct Point {
  int x, y;
};
constexpr Point kMiddle{540, 1000};     // "tap to start" and the tutorials
constexpr Point kAdClose{853, 1670};    // the advert's close button
constexpr Point kNextOrSkip{540, 520};  // next mission, or skip mission on a failure
constexpr Point kTryAgain{540, 331};    // try again, on both result screens
constexpr Point kEndApp{540, 381};      // the error scene's end button

// Frames from one screen to the next, as the main scene runs them.
// The title takes taps from about frame 480 on, once the start-up's downloads
// and loads are done; frame 1000 leaves room for a slow machine.
constexpr int kFirstStartTap = 1000;
constexpr int kStageTapAfterResult = 400;         // "tap to start" after next or try again
constexpr int kTutorialAfterStart = 290;          // stages 001 and 002 open a tutorial
constexpr int kAdUpAfterClear = 154;              // the clear screen asks for its interstitial
constexpr int kCloseAfterClear = 246;             // the close button is up (a 1 s advert)
constexpr int kResultAfterClear = 334;            // the clear screen's buttons are back
constexpr int kPlayAfterStart = 14;               // X003 and X004 open no tutorial
constexpr int kResultAfterFail = 100;             // the failure screen's buttons are up
constexpr int kCloseAfterRewardedUp = 92;         // the close button is up (a 1 s advert)
constexpr int kStageTapAfterRewardedClose = 483;  // the skip's result, then "tap to start"

// A held arrow key: at `at` frames after the play starts, for `steps`.
struct Walk {
  int at;
  const char* key;
  int steps;
};
// 001: onto the pit's button (the guard falls), round the wall block to
// the treasure it dropped.
const std::vector<Walk> kWalk001 = {{20, "left", 20},  {40, "up", 7},   {50, "right", 20}, {70, "up", 28},
                                    {98, "right", 14}, {112, "up", 14}, {130, "left", 12}};
constexpr int kClear001 = 166;
// 002: onto the pit's button while the guard walks over the pit, up the
// left side and through the middle to both treasures.
const std::vector<Walk> kWalk002 = {{20, "left", 20}, {40, "up", 7},     {50, "up", 20},  {70, "right", 20},
                                    {90, "up", 20},   {110, "left", 14}, {124, "up", 14}, {140, "up", 8}};
constexpr int kClear002 = 169;
// X003: straight at the guard that faces the start.
const std::vector<Walk> kWalkIntoGuard = {{0, "up", 40}};
constexpr int kFailX003 = 50;
// X004: the key on the right, the pit's button on the left while the guard
// walks over the pit, through the opened door to the first treasure, and
// along the middle to the second.
const std::vector<Walk> kWalkX004 = {{0, "right", 27}, {27, "up", 33},    {62, "down", 7},    {69, "left", 55},
                                     {130, "up", 55},  {190, "down", 16}, {206, "right", 42}, {248, "up", 16}};
constexpr int kClearX004 = 287;

class Script {
 public:
  void Tap(int frame, Point p) {
    Add(frame, Line("touch down", p));
    Add(frame + 2, Line("touch up", p));
  }
  void Play(int start, const std::vector<Walk>& walks) {
    for (const Walk& w : walks) {
      Add(start + w.at, std::string("key down ") + w.key);
      Add(start + w.at + w.steps, std::string("key up ") + w.key);
    }
  }
  std::string Text() const {
    std::string out;
    for (const auto& [frame, lines] : events_)
      for (const std::string& line : lines) out += std::to_string(frame) + " " + line + "\n";
    return out;
  }

 private:
  static std::string Line(const char* what, Point p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
  void Add(int frame, std::string line) { events_[frame].push_back(std::move(line)); }
  std::map<int, std::vector<std::string>> events_;
};

// The frames the session's screens come up on, for the checks and the
// screenshots.
struct Session {
  Script script;
  int first_clear = 0;
  int rewarded_up = 0;
  int end = 0;
};

// Plays 001 from the title; returns the frame of its clear.
int PlayFirstStage(Script& sc) {
  sc.Tap(kFirstStartTap, kMiddle);
  int play = kFirstStartTap + kTutorialAfterStart;
  sc.Tap(play, kMiddle);
  sc.Play(play, kWalk001);
  return play + kClear001;
}

// Closes the clear screen's interstitial, presses `button` and returns the
// frame the next stage's "tap to start" is taken on.
int LeaveClearScreen(Script& sc, int clear, Point button) {
  sc.Tap(clear + kCloseAfterClear, kAdClose);
  sc.Tap(clear + kResultAfterClear, button);
  int start = clear + kResultAfterClear + kStageTapAfterResult;
  sc.Tap(start, kMiddle);
  return start;
}

// Plays 002 from its "tap to start"; returns the frame of its clear.
int PlaySecondStage(Script& sc, int start) {
  int play = start + kTutorialAfterStart;
  sc.Tap(play, kMiddle);
  sc.Play(play, kWalk002);
  return play + kClear002;
}

// Title, 001 and 002 cleared, each interstitial closed by its button;
// X003 failed three times, so that the third failure offers the skip, and
// the rewarded ad watched to its end and closed; X004 cleared, its
// interstitial closed, and on to the next stage.
Session FullSession() {
  Session s;
  Script& sc = s.script;
  s.first_clear = PlayFirstStage(sc);
  int clear = PlaySecondStage(sc, LeaveClearScreen(sc, s.first_clear, kNextOrSkip));
  int start = LeaveClearScreen(sc, clear, kNextOrSkip);
  int buttons = 0;
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      sc.Tap(buttons, kTryAgain);
      start = buttons + kStageTapAfterResult;
      sc.Tap(start, kMiddle);
    }
    sc.Play(start + kPlayAfterStart, kWalkIntoGuard);
    buttons = start + kPlayAfterStart + kFailX003 + kResultAfterFail;
  }
  sc.Tap(buttons, kNextOrSkip);
  s.rewarded_up = buttons + 2;
  int close = s.rewarded_up + kCloseAfterRewardedUp;
  sc.Tap(close, kAdClose);
  start = close + kStageTapAfterRewardedClose;
  sc.Tap(start, kMiddle);
  sc.Play(start + kPlayAfterStart, kWalkX004);
  clear = start + kPlayAfterStart + kClearX004;
  sc.Tap(clear + kCloseAfterClear, kAdClose);
  sc.Tap(clear + kResultAfterClear, kNextOrSkip);
  s.end = clear + kResultAfterClear + 60;
  return s;
}

Session FirstClear() {
  Session s;
  s.first_clear = PlayFirstStage(s.script);
  return s;
}

class AdSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_adsession_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Sim(const std::string& name, const std::string& json) {
    fs::path p = dir / (name + ".json");
    std::ofstream(p) << json;
    return p;
  }
  // A run on a fresh data folder.
  RunResult Run(const Script& script, int frames, const fs::path& ads, const std::string& extra = "") {
    fs::path data = dir / "data";
    fs::remove_all(data);
    fs::path in = dir / "in.txt";
    std::ofstream(in) << script.Text();
    return Heist("--headless --scene MainScene --data-dir " + data.string() + " --ads " + ads.string() + " --input " +
                 in.string() + " --frames " + std::to_string(frames) + " " + extra);
  }
  std::string DataFile(const char* name) const {
    std::ifstream f(dir / "data" / name);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The frame of the first log line holding `what`, or -1.
  static int FrameOf(const std::string& text, const std::string& what) {
    size_t at = text.find(what);
    if (at == std::string::npos) return -1;
    size_t line = text.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    std::smatch m;
    std::string head = text.substr(line, at - line);
    if (!std::regex_search(head, m, std::regex(R"(\[(\d+)\])"))) return -1;
    return std::stoi(m[1]);
  }

  fs::path dir;
};

const char* kFullFill = R"({"init_latency": 0.2,
  "interstitial": {"fill_rate": 1.0, "load_latency": 0.1, "length": 1},
  "rewarded": {"fill_rate": 1.0, "load_latency": 0.1, "length": 1},
  "banner": {"fill_rate": 1.0, "load_latency": 0.1}})";

TEST_F(AdSessionTest, AtFullFillEachClearShowsAnInterstitialAndARewardedAdSkipsAFailedStage) {
  Session s = FullSession();
  RunResult r = Run(s.script, s.end, Sim("full", kFullFill));
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* id : {"001", "002", "X004"})
    EXPECT_EQ(Count(r.output, std::string("GameStage: stage ") + id + " cleared"), 1) << id << r.output;
  EXPECT_EQ(Count(r.output, "ads: Interstitial advert up"), 3) << r.output;
  EXPECT_EQ(Count(r.output, "ads: Interstitial advert closed by its button"), 3) << r.output;
  EXPECT_EQ(FrameOf(r.output, "ads: Interstitial advert up"), s.first_clear + kAdUpAfterClear) << r.output;
  EXPECT_EQ(Count(r.output, "stage X003 failed (3 since the last new stage, next stage offered)"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "ads: Rewarded advert up"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "ads: Rewarded advert ran to its end"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "ads: Rewarded advert closed by its button"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "ErrorScene"), 0) << r.output;
  // Moved past X004 (index 3): the skip counted X003 as passed.
  EXPECT_EQ(DataFile("stageindex"), "3");
  std::string analytics = DataFile("analytics.jsonl");
  for (const char* id : {"X004", "X006"})
    EXPECT_NE(analytics.find(std::string(R"("progression02":")") + id + R"(","progression03":"NEW","status":"Start")"),
              std::string::npos)
        << id << analytics;
}

// The adverts and the banner strip as the player sees them in the session.
TEST_F(AdSessionTest, ScreenshotsShowTheInterstitialTheRewardedAdAndTheBanner) {
  Session s = FullSession();
  struct Case {
    const char* file;
    int frame;
    int px, py;   // image pixel (first row at the top)
    int r, g, b;  // the card's or the strip's colour
  };
  const Case cases[] = {
      {"adsession_interstitial.png", s.first_clear + kAdUpAfterClear + 30, 540, 1200, 51, 102, 204},
      {"adsession_rewarded.png", s.rewarded_up + 30, 540, 1200, 46, 140, 76},
      // In play the banner sits at the top of the screen.
      {"adsession_banner.png", s.first_clear - 20, 540, 10, 230, 140, 25},
  };
  fs::path sim = Sim("full", kFullFill);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::path png = fs::path(HEIST_TEST_OUTPUT) / c.file;
    fs::remove(png);
    RunResult r = Run(s.script, c.frame + 1, sim,
                      "--screenshot " + png.string() + " --screenshot-frame " + std::to_string(c.frame));
    ASSERT_EQ(r.status, 0) << r.output;
    test::ExpectScreenshotPixel(png, c.px, c.py, c.r, c.g, c.b, r.output);
  }
}

// An interstitial the network never fills, or never answers, fails after
// the wrapper's three tries: the first clear goes to "ErrorScene" within a
// bounded number of frames, and its end button ends the process with
// status 0 well before the frame limit.
TEST_F(AdSessionTest, AnInterstitialThatNeverComesEndsInTheErrorSceneAndItsButtonEndsTheGame) {
  struct Case {
    const char* name;
    const char* sim;
    int within;  // frames from the request to the error scene
  };
  const Case cases[] = {
      {"never filled", R"({"interstitial": {"fill_rate": 0.0, "load_latency": 0.1}})", 3 * 6 + 10},
      // The SDK's own 30 s request time-out, three tries.
      {"never answered", R"({"interstitial": {"answers": false}})", 3 * 1800 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s = FirstClear();
    int request = s.first_clear + kAdUpAfterClear;
    s.script.Tap(request + c.within + 30, kEndApp);
    const int limit = request + c.within + 1000;
    RunResult r = Run(s.script, limit, Sim("never", c.sim));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "GameStage: stage 001 cleared"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "ads: Interstitial advert up"), 0) << r.output;
    int error = FrameOf(r.output, "scene loaded: ErrorScene");
    ASSERT_GE(error, request) << r.output;
    EXPECT_LE(error, request + c.within) << r.output;
    EXPECT_EQ(Count(r.output, "ErrorScene: end chosen; the application ends"), 1) << r.output;
    int stop = FrameOf(r.output, "engine stop:");
    EXPECT_GT(stop, error);
    EXPECT_LT(stop, limit) << "the button, not the frame limit, ended the run";
  }
}

}  // namespace
}  // namespace heist
