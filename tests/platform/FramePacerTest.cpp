#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace heist {
namespace {

// A simulated window driver: each frame costs `work` seconds, then its swap
// waits for the next refresh of a display at `refresh_hz` (none when 0),
// then the driver sleeps until the pacer's start. Returns the start times
// of the frames begun in the first `seconds`.
struct Display {
  double refresh_hz = 0;
  double work = 0.004;
  // A swap that claims to sync but returns at once (offscreen drivers).
  bool fake_sync = false;
};

std::vector<double> Simulate(FramePacer& pacer, const Display& d, double seconds, double start = 0.0) {
  std::vector<double> starts;
  double t = start;
  pacer.Begin(t);
  while (t < start + seconds) {
    starts.push_back(t);
    t += d.work;
    if (d.refresh_hz > 0 && !d.fake_sync) {
      const double v = 1.0 / d.refresh_hz;
      t = std::ceil(t / v - 1e-9) * v;
    }
    double next = pacer.NextStart(t);
    EXPECT_GE(next, t);
    t = next;
  }
  return starts;
}

TEST(FramePacerTest, FramesPerSecondStayAtTheTargetWhateverTheRefresh) {
  struct Case {
    double refresh_hz;
    bool fake_sync;
  };
  const Case cases[] = {{0, false}, {60, false}, {120, false}, {144, false}, {240, false}, {144, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refresh_hz << " Hz" << (c.fake_sync ? ", sync that does not wait" : ""));
    FramePacer pacer;
    pacer.SetTarget(60);
    pacer.SetVsyncInterval(c.refresh_hz > 0 ? 1.0 / c.refresh_hz : 0.0);
    // Away from zero, so the display's refresh phase is not aligned with the first frame.
    const std::vector<double> starts = Simulate(pacer, {c.refresh_hz, 0.004, c.fake_sync}, 10.0, 1000.0031);
    EXPECT_NEAR(static_cast<double>(starts.size()), 600.0, 1.0);
    // No second of the run is faster than the target either.
    for (size_t i = 60; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 60], 1.0 - 1.0 / 60 - 1e-6) << i;
  }
}

TEST(FramePacerTest, TargetThirtyAndFollowingTheDisplay) {
  FramePacer thirty;
  thirty.SetTarget(30);
  thirty.SetVsyncInterval(1.0 / 144);
  EXPECT_NEAR(static_cast<double>(Simulate(thirty, {144}, 10.0, 5.0).size()), 300.0, 1.0);

  // No target: one frame per refresh, and 60 a second where nothing syncs.
  FramePacer free_run;
  free_run.SetVsyncInterval(1.0 / 144);
  EXPECT_NEAR(static_cast<double>(Simulate(free_run, {144}, 10.0, 5.0).size()), 1440.0, 2.0);
  FramePacer unsynced;
  EXPECT_NEAR(static_cast<double>(Simulate(unsynced, {0}, 10.0, 5.0).size()), 600.0, 1.0);
  FramePacer fake;
  fake.SetVsyncInterval(1.0 / 60);
  EXPECT_NEAR(static_cast<double>(Simulate(fake, {60, 0.004, true}, 10.0, 5.0).size()), 600.0, 1.0);
}

TEST(FramePacerTest, ALongFrameIsNotFollowedByABurst) {
  FramePacer pacer;
  pacer.SetTarget(60);
  pacer.Begin(0.0);
  double t = pacer.NextStart(0.004);
  EXPECT_NEAR(t, 1.0 / 60, 1e-9);
  // A half-second hitch: the next frame starts at once, the one after a
  // whole interval later, not in a catch-up run.
  double after_hitch = pacer.NextStart(t + 0.5);
  EXPECT_NEAR(after_hitch, t + 0.5, 1e-9);
  EXPECT_NEAR(pacer.NextStart(after_hitch + 0.004), after_hitch + 1.0 / 60, 1e-9);
  // Oversleeping a little is made up, so sleeps do not slow the game.
  double due = after_hitch + 2.0 / 60;
  EXPECT_NEAR(pacer.NextStart(after_hitch + 1.0 / 60 + 0.010), due, 1e-9);
}

}  // namespace
}  // namespace heist
