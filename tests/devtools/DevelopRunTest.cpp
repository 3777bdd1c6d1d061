// The debug menu in the play scene through the binary: a developer build
// opens it and forces a failure with two taps; the same taps in a player's
// build reach no menu.
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace heist::test {
namespace {

std::filesystem::path OutDir() {
  std::filesystem::path dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "devtools" / "run";
  std::filesystem::create_directories(dir);
  return dir;
}

// The first stage is up by frame 130; the open button sits at the top
// right, the forced failure sixth down in the panel's left column.
RunResult RunMainScene(const std::string& name, bool develop) {
  const std::filesystem::path dir = OutDir() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string input = (dir / "input.txt").string();
  std::ofstream(input) << "130 touch down 970 1800\n131 touch up 970 1800\n"
                          "150 touch down 310 750\n151 touch up 310 750\n";
  return Heist(std::string("--headless --scene MainScene --frames 200 ") + (develop ? "--develop " : "") +
               "--data-dir " + dir.string() + " --input " + input + " --screenshot-frame 140 --screenshot " +
               (dir / "menu.png").string());
}

TEST(DevelopRun, DebugMenuForcesAFailureOnlyInADeveloperBuild) {
  RunResult dev = RunMainScene("develop", true);
  ASSERT_EQ(dev.status, 0) << dev.output;
  EXPECT_NE(dev.output.find("GameStage: stage 001 failed"), std::string::npos) << dev.output;

  RunResult plain = RunMainScene("plain", false);
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find("scene loaded: MainScene"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("GameStage: stage 001 failed"), std::string::npos) << plain.output;
}

}  // namespace
}  // namespace heist::test
