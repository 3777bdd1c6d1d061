// The game as a player meets it, through the heist binary on the main
// scene: each session replays a script on a fresh data directory, reads the
// log, the saved progress and the analytics file, replays once more to the
// same state hash, and leaves a screenshot of what the player saw in the
// test output folder.
#include "support/RunHeist.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

// Stage 001 from launch: the tap that starts play (the tap wait begins
// after the tutorial's entry, near frame 500) and the tap that closes the
// first tutorial overlay.
constexpr const char* kStartTaps =
    "560 touch down 540 900\n562 touch up 540 900\n"
    "620 touch down 540 900\n622 touch up 540 900\n";

// Left onto the hole's button (the guard falls with its treasure), back,
// round the middle block and along the top to the treasure.
constexpr const char* kClear001 =
    "642 key down left\n660 key up left\n661 key down right\n673 key up right\n674 key down up\n720 key up up\n"
    "721 key down right\n736 key up right\n737 key down up\n780 key up up\n781 key down left\n800 key up left\n";

// The interstitial after the clear closes (its close button shows after 5
// seconds), then "next mission".
constexpr const char* kCloseAdAndNext =
    "1300 touch down 853 1670\n1302 touch up 853 1670\n"
    "1340 touch down 540 520\n1342 touch up 540 520\n";

// The same walk without the button: the guard sees the player and catches
// it; then "try again".
constexpr const char* kCaught001 =
    "674 key down up\n720 key up up\n721 key down right\n736 key up right\n737 key down up\n780 key up up\n"
    "781 key down left\n840 key up left\n"
    "1000 touch down 540 330\n1002 touch up 540 330\n";

// The back key opens the exit popup; its exit button ends the game.
constexpr const char* kExit = "300 key down escape\n302 key up escape\n340 touch down 730 740\n342 touch up 730 740\n";

class MainSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("heist_mainscene_" + std::to_string(::getpid()) + "_" + name_);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    shots_ = fs::path(HEIST_TEST_OUTPUT) / "mainscene";
    fs::create_directories(shots_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // One launch on the data directory `data` (made fresh unless `keep`).
  RunResult Play(const std::string& script, int frames, const std::string& data, bool keep = false,
                 const std::string& shot = "", int shot_frame = 0, const std::string& extra = "") {
    const fs::path d = dir_ / data;
    if (!keep) fs::remove_all(d);
    fs::create_directories(d);
    const fs::path input = dir_ / (data + ".txt");
    std::ofstream(input) << script;
    std::string args = "--headless --scene MainScene --state-hash --frames " + std::to_string(frames) + " --data-dir " +
                       d.string() + " --input " + input.string() + extra;
    if (!shot.empty())
      args +=
          " --screenshot " + (shots_ / (shot + ".png")).string() + " --screenshot-frame " + std::to_string(shot_frame);
    return Heist(args);
  }

  // A session and its replay on another fresh directory end in one state.
  RunResult PlayTwice(const std::string& script, int frames, const std::string& shot, int shot_frame) {
    RunResult first = Play(script, frames, "data", false, shot, shot_frame);
    RunResult again = Play(script, frames, "replay");
    EXPECT_FALSE(Hash(first.output).empty()) << first.output;
    EXPECT_EQ(Hash(first.output), Hash(again.output)) << again.output;
    return first;
  }

  static std::string Hash(const std::string& out) {
    static const std::regex line("state hash: ([0-9a-f]+)");
    std::smatch m;
    return std::regex_search(out, m, line) ? m[1].str() : "";
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::string Saved(const std::string& file) const {
    std::ifstream in(dir_ / "data" / file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void ExpectShot(const std::string& shot) const {
    EXPECT_GT(fs::exists(shots_ / (shot + ".png")) ? fs::file_size(shots_ / (shot + ".png")) : 0u, 1000u) << shot;
  }

  std::string name_;
  fs::path dir_;
  fs::path shots_;
};

TEST_F(MainSceneTest, TheFirstStageIsClearedAndTheNextOneStarts) {
  const std::string script = std::string(kStartTaps) + kClear001 + kCloseAdAndNext;
  RunResult r = PlayTwice(script, 1500, "mainscene_clear", 1320);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "GameStage: stage 001 cleared"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "failed"), 0) << r.output;
  // The finished stage's index is what is stored; a later launch goes on
  // from the one after it.
  EXPECT_EQ(Saved("stageindex"), "0");
  const std::string events = Saved("analytics.jsonl");
  EXPECT_EQ(Count(events, R"("progression02":"001","progression03":"NEW","status":"Start")"), 1) << events;
  EXPECT_EQ(Count(events, R"("progression02":"001","progression03":"NEW","status":"Complete")"), 1) << events;
  EXPECT_EQ(Count(events, R"("progression02":"002","progression03":"NEW","status":"Start")"), 1) << events;
  ExpectShot("mainscene_clear");

  // 002 was started before, so this start counts as a retry.
  RunResult later = Play("", 200, "data", true);
  EXPECT_EQ(Count(Saved("analytics.jsonl"), R"("progression02":"002","progression03":"RETRY","status":"Start")"), 1)
      << later.output;
}

TEST_F(MainSceneTest, CaughtByTheGuardShowsTheFailureAndRetryPlaysTheStageAgain) {
  const std::string script = std::string(kStartTaps) + kCaught001;
  RunResult r = PlayTwice(script, 1100, "mainscene_failure", 990);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "GameStage: stage 001 failed"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "cleared"), 0) << r.output;
  const std::string events = Saved("analytics.jsonl");
  EXPECT_EQ(Count(events, R"("progression02":"001","progression03":"NEW","status":"Fail")"), 1) << events;
  // The retry starts the same stage, counted as played before.
  EXPECT_EQ(Count(events, R"("progression02":"001","progression03":"RETRY","status":"Start")"), 1) << events;
  ExpectShot("mainscene_failure");
}

TEST_F(MainSceneTest, TheBackKeyOpensTheExitPopupAndItsExitButtonEndsTheGame) {
  RunResult r = PlayTwice(kExit, 900, "mainscene_exit_popup", 320);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "SystemUI: exit chosen; the application ends"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "engine stop: 342 frames"), 1) << r.output;
  ExpectShot("mainscene_exit_popup");
}

// --stage plays that stage instead of the saved one, on every start.
TEST_F(MainSceneTest, TheStageOptionStartsTheNamedStage) {
  RunResult r = Play("", 200, "data", false, "mainscene_stage_X003", 200, " --stage X003");
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string events = Saved("analytics.jsonl");
  EXPECT_EQ(Count(events, R"("progression02":"X003","progression03":"NEW","status":"Start")"), 1) << events;
  EXPECT_EQ(Count(events, R"("progression02":"001")"), 0) << events;
  RunResult bad = Play("", 200, "bad", false, "", 0, " --stage ../x");
  EXPECT_EQ(Count(bad.output, "--stage '../x' is no stage id"), 1) << bad.output;
}

// What the player sees before play: the title over the player's entry, the
// tap-to-start prompt, the first tutorial and the HUD in play.
TEST_F(MainSceneTest, TheStartScreensAreDrawn) {
  const std::string script = std::string(kStartTaps) + kClear001;
  for (const auto& [shot, frame] : {std::pair<const char*, int>{"mainscene_title", 250},
                                    {"mainscene_tap_start", 540},
                                    {"mainscene_tutorial", 600},
                                    {"mainscene_hud", 700}}) {
    RunResult r = Play(script, frame, shot, false, shot, frame);
    EXPECT_EQ(r.status, 0) << r.output;
    ExpectShot(shot);
  }
}

}  // namespace
}  // namespace heist
