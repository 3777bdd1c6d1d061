// The headless driver draws a screenshot only through the session it is
// given; without one the run still goes on.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessDriver.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

class FakeShot : public ScreenshotSession {
 public:
  explicit FakeShot(int& finished) : finished_(finished) {}
  void Finish() override { ++finished_; }

 private:
  // The count lives in the test, because the driver receives the session as a unique_ptr and the
  // test keeps no pointer to it.
  int& finished_;
};

RunOptions ShotOptions() {
  RunOptions o;
  o.frames = 3;
  o.screenshot_path = "never-written.png";
  o.screenshot_frame = 2;
  return o;
}

TEST(HeadlessDriverTest, AScreenshotRunsThroughTheGivenSessionAndEndsIt) {
  Engine engine;
  int made = 0, finished = 0;
  // Starts at -1 so that a later 0 proves the factory ran.
  long frame_at_creation = -1;
  HeadlessDriver driver(ShotOptions(), [&](Engine& e, const RunOptions& o) -> std::unique_ptr<ScreenshotSession> {
    ++made;
    frame_at_creation = e.time().frameCount;
    EXPECT_EQ(o.screenshot_frame, 2);
    return std::make_unique<FakeShot>(finished);
  });
  EXPECT_EQ(driver.Run(engine), 3);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(frame_at_creation, 0);  // before the first frame, so it can draw any of them
  EXPECT_EQ(finished, 1);
}

TEST(HeadlessDriverTest, WithoutASessionTheRunGoesOnAndSaysSo) {
  struct Case {
    const char* name;
    ScreenshotSessionFactory factory;
  };
  const Case cases[] = {{"no factory", {}},
                        {"a factory that fails", [](Engine&, const RunOptions&) { return nullptr; }}};
  for (const Case& c : cases) {
    Engine engine;
    LogCapture logs;
    EXPECT_EQ(HeadlessDriver(ShotOptions(), c.factory).Run(engine), 3) << c.name;
    // Exactly one message per run, not one per frame.
    EXPECT_EQ(logs.Count("screenshot: no GL context for 'never-written.png'"), 1) << c.name;
  }
}

TEST(HeadlessDriverTest, APlainRunNeverAsksForASession) {
  Engine engine;
  RunOptions o = ShotOptions();
  // An empty path alone turns the screenshot off; the frame number is still set to 2.
  o.screenshot_path.clear();
  int made = 0;
  HeadlessDriver driver(o, [&](Engine&, const RunOptions&) -> std::unique_ptr<ScreenshotSession> {
    ++made;
    return nullptr;
  });
  EXPECT_EQ(driver.Run(engine), 3);
  EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace heist
