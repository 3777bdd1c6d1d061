// The play view on stage 002, whose only guard walks back and forth along
// the top corridor between (2, -2) and (6, -2). The scripted walk goes
// round the two inner walls and stops at (6.5, -5.2), in the open lane
// under the corridor's east end, 3.2 off the guard's line: only a guard
// that sees the player there, is surprised and runs at it can reach it.
// The same walk cut short below the corridor's inner wall is never caught:
// from there the player is outside the cone or behind that wall wherever
// the guard walks.
#include "PlayCheckLog.h"
#include "support/RunHeist.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace heist {
namespace {

namespace fs = std::filesystem;
using test::Catches;
using test::FinalPosition;
using test::Heist;
using test::RunResult;

class PatrolCatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("heist_patrol_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The first `count` key events of the walk from the start (3.5, -11.5).
  fs::path Script(const std::string& name, size_t count) {
    const std::pair<int, const char*> events[] = {
        {2, "key down left"},   {16, "key up left"},   {16, "key down up"},  {40, "key up up"},
        {40, "key down right"}, {54, "key up right"},  {54, "key down up"},  {80, "key up up"},
        {80, "key down right"}, {102, "key up right"}, {102, "key down up"}, {104, "key up up"},
    };
    fs::path p = dir / name;
    std::ofstream out(p);
    for (size_t i = 0; i < count && i < std::size(events); ++i)
      out << events[i].first << ' ' << events[i].second << '\n';
    return p;
  }
  std::string Run(const fs::path& script) {
    RunResult r = Heist("--headless --data-dir " + dir.string() + " --scene PlayCheck --stage 002 --frames 400" +
                        " --input " + script.string());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.output;
  }

  fs::path dir;
};

TEST_F(PatrolCatchTest, StandingInAWalkingGuardsViewIsCaughtOnTheSameStepEveryTime) {
  const fs::path walk = Script("walk.txt", 12);
  const std::string first = Run(walk);
  EXPECT_NE(FinalPosition(first).find("6.5, -5.2"), std::string::npos) << "the walk did not end in view\n" << first;
  int id = -1, step = -1;
  ASSERT_EQ(Catches(first, id, step), 1) << first;
  EXPECT_EQ(id, 0);
  // The player comes into view at about step 100 and stands 3.2 from the
  // guard's line: 40 steps of surprise, then a short run.
  EXPECT_GE(step, 135) << "caught before the surprise was over";
  EXPECT_LE(step, 180) << first;

  const std::string again = Run(walk);
  int id2 = -1, step2 = -1;
  ASSERT_EQ(Catches(again, id2, step2), 1) << again;
  EXPECT_EQ(id2, id);
  EXPECT_EQ(step2, step) << "the replay was caught on another step";
}

TEST_F(PatrolCatchTest, BelowTheInnerWallTheWalkingGuardNeverCatchesThePlayer) {
  // Stopped at (3.6, -5.5), under the wall that runs from x 2 to 5 below
  // the corridor.
  const std::string out = Run(Script("short.txt", 8));
  int id = -1, step = -1;
  EXPECT_EQ(Catches(out, id, step), 0) << out;
  EXPECT_NE(out.find("engine stop: 400 frames"), std::string::npos) << out;
}

}  // namespace
}  // namespace heist
