#pragma once
// Runs the engine without window or audio device: a fixed frame delta, as
// fast as the machine allows, input from a script.
#include "engine/platform/RunOptions.h"

namespace heist {

class Engine;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(RunOptions options) : options_(std::move(options)) {}
  // Runs frames until the frame limit or a quit request; returns frames run.
  long Run(Engine& engine);

 private:
  RunOptions options_;
};

}  // namespace heist
