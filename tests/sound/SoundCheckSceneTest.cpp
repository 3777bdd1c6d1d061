// "SoundCheck" run as a person would: it lists every effect, and a tap on
// a button makes the headless run's null backend play that clip.
#include "support/RunHeist.h"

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

class SoundCheckSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_sound_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A run of `frames` frames that taps (x, y) on frames 3 and 4.
  RunResult Tap(int x, int y, int frames) {
    fs::path script = dir / "tap.txt";
    std::ofstream(script) << "3 touch down " << x << " " << y << "\n4 touch up " << x << " " << y << "\n";
    return Heist("--headless --data-dir " + dir.string() + " --scene SoundCheck --frames " + std::to_string(frames) +
                 " --input " + script.string());
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  fs::path dir;
};

TEST_F(SoundCheckSceneTest, ListsEveryEffectAndPlaysNothingUntold) {
  RunResult r = Heist("--headless --data-dir " + dir.string() + " --scene SoundCheck --frames 3");
  ASSERT_EQ(r.status, 0) << r.output;
  int row = 1;
  for (const char* name : {"scream", "dead_mofu", "stage_clear", "gimmick_button", "gimmick_press", "item_get",
                           "warning", "biribiri", "waw", "footstep", "music"})
    EXPECT_NE(r.output.find("SoundCheck: button " + std::to_string(row++) + " '" + name + "'"), std::string::npos)
        << name << "\n"
        << r.output;
  EXPECT_EQ(Count(r.output, "audio (null): play"), 0) << r.output;
}

// Buttons stack from 200 px below the top of the 1920 px screen, 135 px
// apart: the sixth, "item_get", is centred 875 px down.
TEST_F(SoundCheckSceneTest, ATapOnAButtonPlaysItsClip) {
  RunResult r = Tap(540, 1920 - 875, 8);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "audio (null): play 'item_get' at volume 0.80"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "audio (null): play"), 1) << r.output;
}

// The last button starts the music: half a second later the track begins,
// looping, from silence.
TEST_F(SoundCheckSceneTest, TheMusicButtonStartsTheLoopAfterItsDelay) {
  RunResult r = Tap(540, 1920 - (200 + 10 * 135), 60);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("SoundCheck: music on"), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "audio (null): play 'bgm' at volume 0.00, looping"), 1) << r.output;
}

}  // namespace
}  // namespace heist
