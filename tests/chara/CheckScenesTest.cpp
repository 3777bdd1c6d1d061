// The character check view and the play view, run as a person would start
// them: screenshots, the head swap, and a scripted drag into a wall.
#include "engine/image/PngTexture.h"

#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

class CheckScenesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_chara_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Common() const { return "--headless --data-dir " + dir.string(); }

  // Pixels that differ clearly between two screenshots of the same size.
  static long Differing(const std::string& a_png, const std::string& b_png) {
    TexturePtr a = LoadPngTexture(a_png), b = LoadPngTexture(b_png);
    if (!a || !a->valid() || !b || !b->valid() || a->width != b->width || a->height != b->height) return -1;
    long n = 0, total = static_cast<long>(a->width) * a->height;
    for (long i = 0; i < total; ++i) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(a->pixels[i * 4 + c] - b->pixels[i * 4 + c]);
      if (d > 48) ++n;
    }
    return n;
  }

  // The same view with the player's template missing from the assets: what
  // the screenshot would show without the character.
  std::string WithoutPlayer() {
    fs::path assets = dir / "assets";
    if (!fs::exists(assets)) {
      fs::copy(fs::path(HEIST_SOURCE_ROOT) / "assets", assets, fs::copy_options::recursive);
      fs::remove(assets / "char" / "char_00.prefab.json");
    }
    return " --assets " + assets.string();
  }

  // Screenshot of frame 10 of a run; empty when none was written.
  std::string Shot(const std::string& name, const std::string& args) {
    fs::path png = fs::path(HEIST_TEST_OUTPUT) / name;
    fs::remove(png);
    RunResult r = Heist(Common() + args + " --screenshot " + png.string() + " --screenshot-frame 10 --frames 12");
    EXPECT_EQ(r.status, 0) << r.output;
    last_output = r.output;
    return fs::exists(png) ? png.string() : "";
  }

  std::string last_output;

  // The last "player final position x, z" line.
  static bool FinalPosition(const std::string& out, double& x, double& z) {
    static const std::regex line("PlayCheck: player final position (-?[0-9.e+-]+), (-?[0-9.e+-]+)");
    bool found = false;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
      x = std::stod((*it)[1]);
      z = std::stod((*it)[2]);
      found = true;
    }
    return found;
  }

  fs::path dir;
};

TEST_F(CheckScenesTest, CharCheckShowsTheModel) {
  std::string with = Shot("charcheck.png", " --scene CharCheck");
  ASSERT_FALSE(with.empty()) << last_output;
  EXPECT_EQ(last_output.find("not in the loaded resources"), std::string::npos) << last_output;
  std::string without = Shot("charcheck_empty.png", WithoutPlayer() + " --scene CharCheck");
  ASSERT_FALSE(without.empty()) << last_output;
  EXPECT_GT(Differing(with, without), 1080L * 1920 / 50) << "the model is not in view";
}

// A tap on "ButtonTest" (low in the middle of the screen) swaps the head.
TEST_F(CheckScenesTest, CharCheckButtonSwapsTheHead) {
  fs::path script = dir / "tap.txt";
  std::ofstream(script) << "20 touch down 540 240\n21 touch up 540 240\n";
  RunResult r = Heist(Common() + " --scene CharCheck --frames 25 --input " + script.string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Find Mesh!"), std::string::npos) << r.output;
}

TEST_F(CheckScenesTest, PlayCheckShowsTheMazeWithThePlayer) {
  std::string with = Shot("playcheck_001.png", " --scene PlayCheck --stage 001");
  ASSERT_FALSE(with.empty()) << last_output;
  EXPECT_NE(last_output.find("PlayCheck: stage 001 ready, player at 3.5, -9.5"), std::string::npos) << last_output;
  std::string without = Shot("playcheck_001_empty.png", WithoutPlayer() + " --scene PlayCheck --stage 001");
  ASSERT_FALSE(without.empty()) << last_output;
  EXPECT_GT(Differing(with, without), 1500) << "the player is not in view";
}

// Stage 001's start row runs east to the outer wall, whose face is at
// x 7.5; the body keeps 1.0 from it.
TEST_F(CheckScenesTest, ADragWalksThePlayerIntoAWallAndReplaysExactly) {
  fs::path script = dir / "drag.txt";
  std::ofstream(script) << "# drag to the right and hold\n"
                           "2 touch down 540 600\n"
                           "3 touch move 570 600\n"
                           "4 touch move 640 600\n"
                           "90 touch up 640 600\n";
  std::string args = Common() + " --scene PlayCheck --stage 001 --frames 120 --input " + script.string();
  RunResult first = Heist(args);
  ASSERT_EQ(first.status, 0) << first.output;
  double x = 0, z = 0;
  ASSERT_TRUE(FinalPosition(first.output, x, z)) << first.output;
  EXPECT_LE(x, 6.5 + 1e-4) << "inside the wall";
  EXPECT_GE(x, 6.5 - 0.01) << "short of the wall";
  EXPECT_NEAR(z, -9.5, 1e-4);
  RunResult again = Heist(args);
  double x2 = 0, z2 = 0;
  ASSERT_TRUE(FinalPosition(again.output, x2, z2)) << again.output;
  EXPECT_EQ(x, x2);
  EXPECT_EQ(z, z2);
}

// Two taps on the input button (relative stick, then character-centred,
// then joystick); a finger held right of the joystick's centre then walks
// the player east into the wall. Under the relative stick the same hold
// would be a touch that never moves.
TEST_F(CheckScenesTest, TheInputButtonSwitchesToTheJoystickWhichSteers) {
  fs::path script = dir / "stick.txt";
  std::ofstream(script) << "2 touch down 540 1720\n4 touch up 540 1720\n6 touch down 540 1720\n8 touch up 540 1720\n"
                           "10 touch down 700 380\n60 touch up 700 380\n";
  RunResult r = Heist(Common() + " --scene PlayCheck --stage 001 --frames 70 --input " + script.string());
  ASSERT_EQ(r.status, 0) << r.output;
  double x = 0, z = 0;
  ASSERT_TRUE(FinalPosition(r.output, x, z)) << r.output;
  EXPECT_NEAR(x, 6.5, 0.01) << r.output;
}

// A packaged asset root without the player's template: one line names the
// template, and the view runs on without a player.
TEST_F(CheckScenesTest, PlayCheckWithoutThePlayerTemplateSaysSoAndRuns) {
  fs::path assets = dir / "assets";
  fs::copy(fs::path(HEIST_SOURCE_ROOT) / "assets", assets, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(assets / "char" / "char_00.prefab.json"));
  RunResult r = Heist(Common() + " --assets " + assets.string() + " --scene PlayCheck --stage 001 --frames 5");
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string line = "PCController: template \"c0001\" of group \"char\" is not in the loaded resources";
  size_t at = r.output.find(line);
  EXPECT_NE(at, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(line, at + 1), std::string::npos) << "said more than once";
  EXPECT_NE(r.output.find("engine stop: 5 frames"), std::string::npos) << r.output;
}

TEST_F(CheckScenesTest, PlayCheckOnAnUnknownStageReportsItAndRuns) {
  RunResult r = Heist(Common() + " --scene PlayCheck --stage Q404 --frames 5");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("PlayCheck: stage Q404 could not be built"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("engine stop: 5 frames"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace heist
