// The "GimmickCheck" view run as a person would start it, on a copy of the
// packaged assets whose stage XX03 layout is a fixture of its own: the
// stage's maze with a goal panel, two pushers, a moving floor, a pit hole,
// a falling weight and a second spike wall at the start row's west end, so
// every trap kind stands in one maze.
#include "engine/image/PngTexture.h"

#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Heist;
using test::RunResult;

class GimmickCheckRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_gimmick_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
    assets = dir / "assets";
    fs::copy(fs::path(HEIST_SOURCE_ROOT) / "assets", assets, fs::copy_options::recursive);
    fs::copy_file(fs::path(HEIST_SOURCE_ROOT) / "tests/gimmick/fixtures/stageinfo/XX03.prefab.json",
                  assets / "stageinfo" / "XX03.prefab.json", fs::copy_options::overwrite_existing);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Common(bool fixture = true) const {
    std::string args = "--headless --data-dir " + dir.string() + " --scene GimmickCheck --stage XX03";
    return fixture ? args + " --assets " + assets.string() : args;
  }
  // A key held from frame 2 to `until`.
  RunResult Walk(const char* key, int until, int frames) {
    fs::path script = dir / "walk.txt";
    std::ofstream(script) << "2 key down " << key << "\n" << until << " key up " << key << "\n";
    return Heist(Common() + " --frames " + std::to_string(frames) + " --input " + script.string());
  }
  static int Count(const std::string& out, const std::string& what) {
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  }
  static long FrameOf(const std::string& out, const std::string& what) {
    static const std::regex frame(R"(\[(\d+)\] )");
    size_t at = out.find(what);
    if (at == std::string::npos) return -1;
    size_t line = out.rfind('\n', at);
    std::smatch m;
    std::string head = out.substr(line == std::string::npos ? 0 : line + 1, at);
    return std::regex_search(head, m, frame) ? std::stol(m[1]) : -1;
  }
  static bool FinalX(const std::string& out, double& x) {
    static const std::regex line("GimmickCheck: player final position (-?[0-9.e+-]+), (-?[0-9.e+-]+)");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return false;
    x = std::stod(m[1]);
    return true;
  }

  fs::path dir;
  fs::path assets;
};

TEST_F(GimmickCheckRunTest, EveryTrapKindIsPlacedAndShown) {
  fs::path png = fs::path(HEIST_TEST_OUTPUT) / "gimmickcheck_all_traps.png";
  fs::remove(png);
  RunResult r = Heist(Common() + " --frames 12 --screenshot-frame 10 --screenshot " + png.string());
  ASSERT_EQ(r.status, 0) << r.output;
  // The fixture holds XX03's traps as they were with its goal panel, and
  // adds a hole, a weight and a second spike wall, with the stage's four
  // guards; the guards' items all have their art.
  EXPECT_NE(r.output.find("GimmickCheck: stage XX03 ready, 11 gimmicks, 4 guards"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("MapGimmick:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("MapObject:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("NPCController:"), std::string::npos) << r.output;
  TexturePtr shot = LoadPngTexture(png.string());
  ASSERT_TRUE(shot && shot->valid());
  // The weight's marker at (4, 0, -14) and the hole at (4, 0, -12) stand
  // where the packaged layout has bare floor: the two shots must differ.
  fs::path bare = fs::path(HEIST_TEST_OUTPUT) / "gimmickcheck_xx03.png";
  RunResult p = Heist(Common(false) + " --frames 12 --screenshot-frame 10 --screenshot " + bare.string());
  ASSERT_EQ(p.status, 0) << p.output;
  EXPECT_NE(p.output.find("GimmickCheck: stage XX03 ready, 5 gimmicks"), std::string::npos) << p.output;
  TexturePtr other = LoadPngTexture(bare.string());
  ASSERT_TRUE(other && other->valid());
  ASSERT_EQ(other->pixels.size(), shot->pixels.size());
  long differing = 0;
  for (size_t i = 0; i + 3 < shot->pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(shot->pixels[i + c] - other->pixels[i + c]);
    differing += d > 48;
  }
  EXPECT_GT(differing, 2000) << "the fixture's traps are not in view";
}

// East from the start onto the weight's button at (9, 0, -18): the press
// is logged, and the weight lands ("press") 20 steps later.
TEST_F(GimmickCheckRunTest, AWalkOntoTheWeightButtonPressesItAndTheWeightFalls) {
  RunResult r = Walk("right", 60, 70);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "GimmickCheck: button heavy pressed"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "GimmickCheck: effect press"), 1) << r.output;
  long pressed = FrameOf(r.output, "GimmickCheck: button heavy pressed");
  long landed = FrameOf(r.output, "GimmickCheck: effect press");
  ASSERT_GT(pressed, 0);
  EXPECT_EQ(landed - pressed, 20) << r.output;
  EXPECT_EQ(r.output.find("player hit"), std::string::npos) << r.output;
}

// West from the start into the spike wall at (1, 0, -18), whose footprint
// begins at x 2: hit once, and the player stops there instead of walking
// on to the wall at x 1.5.
TEST_F(GimmickCheckRunTest, AWalkIntoTheSpikeWallHitsThePlayerOnceAndStopsIt) {
  RunResult r = Walk("left", 80, 90);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "GimmickCheck: player hit by SPIKE_DIE"), 1) << r.output;
  EXPECT_EQ(Count(r.output, "player hit"), 1) << r.output;
  double x = 0;
  ASSERT_TRUE(FinalX(r.output, x)) << r.output;
  EXPECT_LE(x, 2.0 + 1e-4);
  EXPECT_GT(x, 1.8) << "the player walked on after the hit";
}

// The packaged XX03: west from the start the player takes the door's key
// (the door's node is twice as wide, so the key lies at (1, -17)) after
// its 30-step fly-in, with its sound; the door far away stays shut.
TEST_F(GimmickCheckRunTest, TheDoorsKeyIsTakenOnTheWayWest) {
  fs::path script = dir / "west.txt";
  std::ofstream(script) << "2 key down left\n60 key up left\n";
  RunResult r = Heist(Common(false) + " --frames 70 --input " + script.string());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Count(r.output, "GimmickCheck: took key 0"), 1) << r.output;
  const long took = FrameOf(r.output, "GimmickCheck: took key 0");
  EXPECT_EQ(FrameOf(r.output, "GimmickCheck: effect item_get"), took) << r.output;
  EXPECT_GT(took, 30) << r.output;
  EXPECT_EQ(r.output.find("door opened"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace heist
