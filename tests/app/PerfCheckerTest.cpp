/*
 * Checks timers that add up the time and number of runs of named code sections. A recorder is
 * created by name, started and ended; ending it adds its ticks and one count to the name's totals
 * if that name is enabled. Names and totals are static and shared between tests, so the fixture
 * disables them all after each one.
 */
#include "game/perf/PerfChecker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace heist {
namespace {

class PerfCheckerTest : public ::testing::Test {
 protected:
  void TearDown() override { PerfChecker::DisableAll(); }
  static void Section(const char* name) {
    auto r = PerfChecker::CreateRecorder(name);
    r->Start();
    r->End();
  }
};

TEST_F(PerfCheckerTest, DisabledNamesGetTheSharedRecorderAndCountNothing) {
  EXPECT_EQ(PerfChecker::GetSumTick("never"), 0);
  EXPECT_EQ(PerfChecker::GetSumCount("never"), 0);
  auto r = PerfChecker::CreateRecorder("never");
  // A disabled name gets the one shared dummy recorder, so callers can start and end it without
  // checking for null.
  EXPECT_EQ(r.get(), &PerfChecker::dmy());
  Section("never");
  EXPECT_EQ(PerfChecker::GetSumCount("never"), 0);
}

TEST_F(PerfCheckerTest, EnabledNamesAccumulateWhatTheirSectionsTookAndEnableTwiceKeepsTotals) {
  PerfChecker::Enable("wall check hit");
  // A section measures at least the time spent inside it (a sleep lasts at
  // least as long as asked), in nanosecond ticks.
  auto r = PerfChecker::CreateRecorder("wall check hit");
  r->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  r->End();
  // Three milliseconds are 3,000,000 ticks. The recorder keeps its own reading after End, which
  // the total is compared with.
  EXPECT_GE(r->tick(), 3'000'000);
  EXPECT_EQ(PerfChecker::GetSumTick("wall check hit"), r->tick());

  auto second = PerfChecker::CreateRecorder("wall check hit");
  second->Start();
  second->End();
  // Enabling a name that is already enabled must not reset it: the count stays at 2.
  PerfChecker::Enable("wall check hit");
  EXPECT_EQ(PerfChecker::GetSumCount("wall check hit"), 2);
  EXPECT_EQ(PerfChecker::GetSumTick("wall check hit"), r->tick() + second->tick());
  const int64_t before = PerfChecker::GetSumTick("wall check hit");
  // Ticks added directly count as one more run, taking the count from 2 to 3.
  PerfChecker::AddTick("wall check hit", 1000);
  EXPECT_EQ(PerfChecker::GetSumCount("wall check hit"), 3);
  EXPECT_EQ(PerfChecker::GetSumTick("wall check hit"), before + 1000);
}

TEST_F(PerfCheckerTest, ClearZeroesButKeepsNamesEnabled) {
  PerfChecker::Enable("k update");
  Section("k update");
  PerfChecker::Clear();
  EXPECT_EQ(PerfChecker::GetSumCount("k update"), 0);
  EXPECT_EQ(PerfChecker::GetSumTick("k update"), 0);
  Section("k update");
  EXPECT_EQ(PerfChecker::GetSumCount("k update"), 1);
}

TEST_F(PerfCheckerTest, SectionOfANameDisabledMidwayIsDropped) {
  PerfChecker::Enable("wall raycast");
  auto r = PerfChecker::CreateRecorder("wall raycast");
  r->Start();
  // The recorder was made while the name was enabled, but End adds nothing once it is disabled.
  // Enabling it again then starts from zero.
  PerfChecker::Disable("wall raycast");
  r->End();
  PerfChecker::Enable("wall raycast");
  EXPECT_EQ(PerfChecker::GetSumCount("wall raycast"), 0);
}

TEST_F(PerfCheckerTest, SecondEndAndEmptyNameAddNothing) {
  PerfChecker::Enable("wall3 all");
  auto r = PerfChecker::CreateRecorder("wall3 all");
  r->Start();
  r->End();
  // The first End has already booked the section, so this one must leave the count at 1.
  r->End();
  EXPECT_EQ(PerfChecker::GetSumCount("wall3 all"), 1);

  PerfChecker::Enable("");
  RecorerB empty("");
  empty.Start();
  // Even with the empty name enabled, Start creates no stopwatch, which leaves End nothing to add.
  EXPECT_FALSE(empty.sw.has_value());
  empty.End();
  EXPECT_EQ(PerfChecker::GetSumCount(""), 0);
}

}  // namespace
}  // namespace heist
