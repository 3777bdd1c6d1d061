#pragma once
// Runs the engine without window or audio device: a fixed frame delta, as
// fast as the machine allows, input from a script. Only when a screenshot
// is asked for does it start the screenshot session it was given, which
// renders that one frame; plain runs never touch GL.
#include "engine/platform/RunOptions.h"
#include "engine/platform/ScreenshotSession.h"

#include <utility>

namespace heist {

class Engine;

class HeadlessDriver {
 public:
  // Without `screenshots`, a screenshot asked for is logged as impossible
  // and the run goes on.
  explicit HeadlessDriver(RunOptions options, ScreenshotSessionFactory screenshots = {})
      : options_(std::move(options)), screenshots_(std::move(screenshots)) {}
  // Runs frames until the frame limit or a quit request; returns frames run.
  long Run(Engine& engine);

 private:
  long RunFrames(Engine& engine);

  RunOptions options_;
  ScreenshotSessionFactory screenshots_;
};

}  // namespace heist
