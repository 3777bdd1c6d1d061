// The play view with guards, run as a person would: a scripted walk into a
// standing guard's sight on stage 001 gets the player caught on the same
// step every time, and the characters stop there; a player who stays at
// the start is not caught; the guards are in the picture.
#include "engine/image/PngTexture.h"

#include "PlayCheckLog.h"
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Catches;
using test::FinalPosition;
using test::Heist;
using test::RunResult;

class GuardCatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_guards_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_directories(HEIST_TEST_OUTPUT);
    // Up from the start (3.5, -9.5) to the middle block, left round it and
    // up again to the top-left corner, beside the guard at (4, -2). It
    // stands facing the camera and, when it turns about, sees the player.
    script = dir / "walk.txt";
    std::ofstream(script) << "2 touch down 540 600\n3 touch move 540 630\n4 touch move 540 700\n"
                             "45 touch move 440 600\n62 touch move 540 700\n400 touch up 540 700\n";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Run(const std::string& args) {
    RunResult r = Heist("--headless --data-dir " + dir.string() + " --scene PlayCheck --stage 001 " + args);
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }


  fs::path dir, script;
};

TEST_F(GuardCatchTest, AWalkIntoAGuardsSightIsCaughtOnTheSameStepEveryTime) {
  const std::string first = Run("--frames 420 --input " + script.string());
  int id = -1, step = -1;
  ASSERT_EQ(Catches(first, id, step), 1) << first;
  EXPECT_EQ(id, 0);
  // Sighted as the guard turns about (its turn starts 120 steps in), then
  // 40 steps of surprise before it runs.
  EXPECT_GT(step, 160) << first;
  EXPECT_LT(step, 260) << first;

  const std::string again = Run("--frames 420 --input " + script.string());
  int id2 = -1, step2 = -1;
  ASSERT_EQ(Catches(again, id2, step2), 1) << again;
  EXPECT_EQ(id2, id);
  EXPECT_EQ(step2, step);
  EXPECT_EQ(FinalPosition(again), FinalPosition(first));

  // The finger is held to frame 400; after the catch the player stays put.
  const std::string shorter = Run("--frames " + std::to_string(step + 5) + " --input " + script.string());
  EXPECT_FALSE(FinalPosition(first).empty()) << first;
  EXPECT_EQ(FinalPosition(shorter), FinalPosition(first)) << "the player moved after the catch";
}

TEST_F(GuardCatchTest, APlayerWhoStaysAtTheStartIsNotCaught) {
  const std::string out = Run("--frames 420");
  int id = -1, step = -1;
  EXPECT_EQ(Catches(out, id, step), 0) << out;
  EXPECT_NE(out.find("engine stop: 420 frames"), std::string::npos) << out;
}

// The guard hopping with its mark on stage 001, and stage X003's two
// guards, against the same views without the guard template.
TEST_F(GuardCatchTest, TheGuardsAreInThePicture) {
  fs::path hop = fs::path(HEIST_TEST_OUTPUT) / "guards_001_hop.png";
  fs::remove(hop);
  Run("--frames 170 --input " + script.string() + " --screenshot " + hop.string() + " --screenshot-frame 165");
  EXPECT_TRUE(fs::exists(hop));

  fs::path assets = dir / "assets";
  fs::copy(fs::path(HEIST_SOURCE_ROOT) / "assets", assets, fs::copy_options::recursive);
  ASSERT_TRUE(fs::remove(assets / "char" / "npc_0001.prefab.json"));
  fs::path with = fs::path(HEIST_TEST_OUTPUT) / "guards_X003.png", without = dir / "no_guards_X003.png";
  auto shot = [&](const std::string& extra, const fs::path& png) {
    RunResult r = Heist("--headless --data-dir " + dir.string() + extra + " --scene PlayCheck --stage X003 --frames 12" +
                        " --screenshot " + png.string() + " --screenshot-frame 10");
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  };
  shot("", with);
  const std::string out = shot(" --assets " + assets.string(), without);
  EXPECT_NE(out.find("NPCController: template \"0001\" of group \"npc\" is not in the loaded resources"),
            std::string::npos)
      << out;
  TexturePtr a = LoadPngTexture(with.string()), b = LoadPngTexture(without.string());
  ASSERT_TRUE(a && a->valid() && b && b->valid());
  ASSERT_EQ(a->width * a->height, b->width * b->height);
  long differ = 0;
  for (long i = 0; i < static_cast<long>(a->width) * a->height; ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a->pixels[i * 4 + c] - b->pixels[i * 4 + c]);
    if (d > 48) ++differ;
  }
  EXPECT_GT(differ, 2000) << "the guards are not in view";
}

}  // namespace
}  // namespace heist
