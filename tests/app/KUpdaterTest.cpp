/*
 * Checks how many steps KUpdater runs in a frame, the order of its hooks and how its lock holds
 * back the main phase. A component logs its hook calls by name while the tests step the engine
 * with a chosen frame time. The lock count is static and outlives each engine, so the fixture
 * resets it before and after every test.
 */
#include "engine/core/Engine.h"
#include "game/app/KUpdater.h"
#include "game/perf/PerfChecker.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

struct Counter : ComponentOf<Counter, KUpdater> {
  static constexpr const char* kTypeName = "TestKUpdaterCounter";
  std::vector<std::string> calls;
  int steps = 0, late_steps = 0;
  void UpdatePrev() override { calls.push_back("prev"); }
  void UpdateOne() override {
    ++steps;
    calls.push_back("one");
  }
  void UpdateLast() override { calls.push_back("last"); }
  void LateUpdateOne() override {
    ++late_steps;
    calls.push_back("late one");
  }
  void LateUpdateLast() override { calls.push_back("late last"); }
};

class KUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override { KUpdater::ResetSysLock(); }
  void TearDown() override {
    KUpdater::ResetSysLock();
    PerfChecker::DisableAll();
  }
  Engine engine;
  Counter* counter = engine.CreateGameObject("U")->AddComponent<Counter>();
};

TEST_F(KUpdaterTest, StepsPerFrameFollowTheFrameRate) {
  // The rate on a boundary belongs to the band with fewer steps: 45 fps gives 1 and 44.9 gives 2.
  // The count stops at 6, even at 1 fps.
  const std::pair<float, int> cases[] = {
      {60, 1}, {45, 1}, {44.9f, 2}, {30, 2}, {25, 2}, {24.9f, 3}, {20, 3}, {17.5f, 3}, {15, 4},
      {13.5f, 4}, {12, 5}, {11, 5}, {10.9f, 6}, {10, 6}, {1, 6}, {240, 1},
  };
  for (const auto& [fps, steps] : cases) EXPECT_EQ(KUpdater::CallCountFor(1.0f / fps), steps) << fps << " fps";
  // A zero frame time has no rate to derive, and still gives one step.
  EXPECT_EQ(KUpdater::CallCountFor(0.0f), 1);
}

TEST_F(KUpdaterTest, EachFrameRunsPrevStepsLastThenTheLatePhase) {
  engine.Frame(1.0f / 30.0f);
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"prev", "one", "one", "last", "late one", "late one", "late last"}));
  counter->calls.clear();
  int ran = 0;
  // CallUpdate repeats its function as often as the frame before it stepped: 2 at 30 fps.
  counter->CallUpdate([&] { ++ran; });
  EXPECT_EQ(ran, 2);
}

TEST_F(KUpdaterTest, LockNeedsAsManyUnlocksAndNeverGoesNegative) {
  // An unlock at zero leaves the count at zero.
  KUpdater::SetSysLock(false);
  EXPECT_EQ(KUpdater::syslock_cnt(), 0);
  KUpdater::SetSysLock(true);
  KUpdater::SetSysLock(true);
  KUpdater::SetSysLock(false);
  EXPECT_TRUE(KUpdater::IsSysLock());
  KUpdater::SetSysLock(false);
  EXPECT_FALSE(KUpdater::IsSysLock());
  KUpdater::SetSysLock(false);
  KUpdater::SetSysLock(true);
  EXPECT_TRUE(KUpdater::IsSysLock());  // the extra unlock did not bank a credit
}

TEST_F(KUpdaterTest, WhileLockedOnlyTheLatePhaseRuns) {
  PerfChecker::Enable("k update");
  KUpdater::SetSysLock(true);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->calls, (std::vector<std::string>{"late one", "late last"}));
  // The timed section is skipped along with the main phase, so the lock also keeps it out of the
  // totals.
  EXPECT_EQ(PerfChecker::GetSumCount("k update"), 0);
  KUpdater::SetSysLock(false);
  engine.Frame(1.0f / 60.0f);
  // One step, not two: the step missed while locked is not made up later.
  EXPECT_EQ(counter->steps, 1);
  EXPECT_EQ(PerfChecker::GetSumCount("k update"), 1);
}

}  // namespace
}  // namespace heist
