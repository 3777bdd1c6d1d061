// The "MapCheck" developer scene, run as a player would start it.
#include "engine/core/Engine.h"
#include "engine/image/PngTexture.h"

#include "support/RunHeist.h"
#include "support/ScreenshotPixel.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;

using test::Heist;
using test::RunResult;

class MapCheckSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("heist_mapcheck_" + std::to_string(::getpid()));
    fs::create_directories(data);
    fs::create_directories(HEIST_TEST_OUTPUT);
  }
  void TearDown() override { fs::remove_all(data); }
  std::string Common() const { return "--headless --data-dir " + data.string() + " --scene MapCheck"; }
  fs::path data;
};

TEST_F(MapCheckSceneTest, ScreenshotShowsWallsAndFloor) {
  fs::path png = fs::path(HEIST_TEST_OUTPUT) / "mapcheck_X003.png";
  fs::remove(png);
  RunResult r = Heist(Common() + " --stage X003 --screenshot " + png.string() + " --screenshot-frame 10 --frames 12");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("MapCheck: stage X003 built: 11 x 15 cells"), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(png)) << r.output;
  TexturePtr img = LoadPngTexture(png.string());
  ASSERT_TRUE(img && img->valid());
  // Walls are slate blue, the floor a warm cream, whatever the shading.
  long wall = 0, floor = 0, total = static_cast<long>(img->width) * img->height;
  for (long i = 0; i < total; ++i) {
    int r8 = img->pixels[i * 4], g8 = img->pixels[i * 4 + 1], b8 = img->pixels[i * 4 + 2];
    if (b8 > r8 + 40 && b8 > 100) ++wall;
    if (r8 > b8 + 25 && r8 > 150 && g8 > 140) ++floor;
  }
  EXPECT_GT(wall, total / 20) << "wall pixels";
  EXPECT_GT(floor, total / 10) << "floor pixels";
}

// A camera centre is marked and counted as one whether the layout holds it
// as a group (X003) or inside the "Start" group (X008).
TEST_F(MapCheckSceneTest, CameraCentreIsMarkedAtEitherLevel) {
  struct Case {
    const char* stage;
    const char* line;
  };
  const Case cases[] = {
      {"X003", "MapCheck: layout of X003: CameraCenter 1 Heavy 2 Npc 2 Start 1 Treasure 2; 7 markers"},
      {"X008", "MapCheck: layout of X008: Anim 1 CameraCenter 1 Hole 1 Laser 1 Npc 2 Start 1 Treasure 2; 8 markers"},
  };
  for (const Case& c : cases) {
    RunResult r = Heist(Common() + " --stage " + c.stage + " --frames 5");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find(c.line), std::string::npos) << r.output;
  }
}

// Each kind a reviewer must tell apart keeps its own flat colour, read back
// at known nodes: on X003 a guard stands on a weight, so the weight's
// footprint, its button and the guard's carried treasure must all differ.
// The legend strip above the maze shows the same colours.
TEST_F(MapCheckSceneTest, EachLayoutKindHasItsOwnColour) {
  struct Case {
    const char* stage;
    const char* what;
    int px, py;
    int r, g, b;
  };
  const Case cases[] = {
      {"X003", "legend: hole swatch", 303, 75, 26, 26, 26},
      {"X003", "legend: start swatch", 33, 35, 255, 255, 255},
      // No packaged stage places a goal panel, so its colour is read off the key.
      {"X003", "legend: goal swatch", 303, 157, 0, 191, 64},
      {"X003", "weight footprint", 475, 741, 255, 191, 115},
      {"X003", "weight button", 248, 889, 255, 128, 0},
      {"X003", "treasure carried by the guard on the weight", 540, 806, 255, 217, 25},
      {"X003", "start", 539, 1440, 255, 255, 255},
      {"X003", "second guard, standing on the second weight", 247, 596, 153, 0, 38},
      {"X003", "second weight footprint", 200, 560, 255, 191, 115},
      {"001", "hole", 475, 596, 26, 26, 26},
      {"001", "hole button", 244, 1348, 26, 26, 26},
      {"XX03", "laser beam", 467, 1190, 255, 102, 204},
      {"XX03", "hole under the standing guard", 488, 1002, 26, 26, 26},
      {"XX03", "hole button", 864, 1341, 26, 26, 26},
      {"XX03", "door", 857, 622, 115, 64, 26},
      {"XX03", "key", 178, 1559, 25, 230, 242},
      {"XX03", "moving floor", 435, 1418, 102, 102, 255},
      {"X012", "spike", 539, 405, 140, 38, 217},
      {"X012", "pusher", 539, 557, 140, 230, 26},
      {"X012", "pusher button", 287, 730, 140, 230, 26},
      {"X007", "turret", 539, 973, 0, 128, 115},
      {"X007", "turret line of fire", 539, 857, 0, 128, 115},
      {"X007", "turret button", 787, 1137, 0, 128, 115},
  };
  std::string shot_stage;
  fs::path png;
  RunResult r;
  for (const Case& c : cases) {
    if (shot_stage != c.stage) {
      shot_stage = c.stage;
      png = fs::path(HEIST_TEST_OUTPUT) / ("mapcheck_kinds_" + shot_stage + ".png");
      fs::remove(png);
      r = Heist(Common() + " --stage " + shot_stage + " --screenshot " + png.string() +
                " --screenshot-frame 10 --frames 12");
      ASSERT_EQ(r.status, 0) << r.output;
    }
    SCOPED_TRACE(fmt::format("{} {} at {},{}", c.stage, c.what, c.px, c.py));
    test::ExpectScreenshotPixel(png, c.px, c.py, c.r, c.g, c.b, r.output);
  }
}

TEST_F(MapCheckSceneTest, UnknownStageIsReportedAndTheRunGoesOn) {
  RunResult r = Heist(Common() + " --stage Q404 --frames 5");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("map Q404: no map of that name in the map data"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("engine stop: 5 frames"), std::string::npos) << r.output;
}

// The window driver paces to the target; the scenes that play ask for the
// 60 frames a second that game steps count in.
TEST(PlaySceneTest, PlayScenesSetTheTargetFrameRateToSixty) {
  for (const char* name : {"MapCheck", "Demo", "PlayCheck", "CharCheck"}) {
    Engine engine;
    ASSERT_EQ(engine.time().targetFrameRate, -1);
    engine.scenes().LoadScene(name);
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(engine.time().targetFrameRate, 60) << name;
  }
}

}  // namespace
}  // namespace heist
