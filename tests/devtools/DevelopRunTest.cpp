// The developer tools in the play scene through the binary: a developer
// build opens the debug menu and forces a failure with two taps (the same
// taps in a player's build reach no menu), and goes from play to the
// developer top, picks a stage there, plays it, fails it and comes back.
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace heist::test {
namespace {

std::filesystem::path OutDir() {
  std::filesystem::path dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "devtools" / "run";
  std::filesystem::create_directories(dir);
  return dir;
}

// The first stage is up by frame 130; the open button sits at the top
// right, the forced failure sixth down in the panel's left column.
constexpr const char* kOpenMenu = "970 1360";
constexpr const char* kForceFail = "310 750";

// Taps at (frame, "x y") on a fresh data folder `name`.
RunResult RunMainScene(const std::string& name, bool develop, const std::vector<std::pair<int, const char*>>& taps,
                       int frames, int shot_frame) {
  const std::filesystem::path dir = OutDir() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string input = (dir / "input.txt").string();
  {
    std::ofstream script(input);
    for (const auto& [frame, at] : taps)
      script << frame << " touch down " << at << "\n" << frame + 1 << " touch up " << at << "\n";
  }
  return Heist("--headless --scene MainScene --frames " + std::to_string(frames) + (develop ? " --develop" : "") +
               " --data-dir " + dir.string() + " --input " + input + " --screenshot-frame " +
               std::to_string(shot_frame) + " --screenshot " + (dir / "shot.png").string());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(DevelopRun, DebugMenuForcesAFailureOnlyInADeveloperBuild) {
  const std::vector<std::pair<int, const char*>> taps{{130, kOpenMenu}, {150, kForceFail}};
  RunResult dev = RunMainScene("develop", true, taps, 200, 140);
  ASSERT_EQ(dev.status, 0) << dev.output;
  EXPECT_NE(dev.output.find("GameStage: stage 001 failed"), std::string::npos) << dev.output;

  RunResult plain = RunMainScene("plain", false, taps, 200, 140);
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_NE(plain.output.find("scene loaded: MainScene"), std::string::npos) << plain.output;
  EXPECT_EQ(plain.output.find("GameStage: stage 001 failed"), std::string::npos) << plain.output;
}

TEST(DevelopRun, FromPlayToTheDeveloperTopAndBackWithAPickedStage) {
  constexpr const char* kReturnToTop = "310 330";
  constexpr const char* kStageIdUp = "870 1560";
  constexpr const char* kStartById = "540 1420";
  // X003 is the third name of the packaged map data.
  RunResult r = RunMainScene("flow", true,
                             {{130, kOpenMenu}, {150, kReturnToTop}, {170, kStageIdUp}, {185, kStageIdUp},
                              {200, kStartById}, {330, kOpenMenu}, {350, kForceFail}, {370, kOpenMenu},
                              {390, kReturnToTop}},
                             420, 195);
  ASSERT_EQ(r.status, 0) << r.output;
  const size_t failed = r.output.find("GameStage: stage X003 failed");
  EXPECT_NE(failed, std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "DevelopTop: shown"), 2u) << r.output;
  EXPECT_GT(r.output.rfind("DevelopTop: shown"), failed) << "back on the developer top after the failure";
  EXPECT_EQ(r.output.find("GameStage: stage 001 failed"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace heist::test
