#pragma once
// Runs the engine in a desktop window with real frame times.
#include "engine/platform/RunOptions.h"

namespace heist {

class Engine;

class WindowDriver {
 public:
  explicit WindowDriver(RunOptions options) : options_(std::move(options)) {}
  // Frames run, or -1 when no window could be opened (the caller may fall
  // back to a headless run).
  long Run(Engine& engine);

 private:
  RunOptions options_;
};

}  // namespace heist
