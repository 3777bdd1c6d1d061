#pragma once
// The one frame a headless run draws: a driver with a window system behind
// it opens a hidden GL context and writes the screenshot of the frame asked
// for. The headless driver only holds this interface, so it runs without
// any window or GL library; the program passes in the factory it links.
#include "engine/platform/RunOptions.h"

#include <functional>
#include <memory>

namespace heist {

class Engine;

class ScreenshotSession {
 public:
  virtual ~ScreenshotSession() = default;
  // Logs when the frame of the shot never came; the run is over.
  virtual void Finish() = 0;
};

// A session drawing `options.screenshot_path` at `options.screenshot_frame`,
// or none (with its own log line of why) when no GL context can be had.
using ScreenshotSessionFactory =
    std::function<std::unique_ptr<ScreenshotSession>(Engine& engine, const RunOptions& options)>;

}  // namespace heist
