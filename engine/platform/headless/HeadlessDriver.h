#pragma once
// Runs the engine without window or audio device: a fixed frame delta, as
// fast as the machine allows, input from a script. Only when a screenshot
// is asked for does it open a hidden GL context (the "offscreen" SDL video
// driver unless SDL_VIDEODRIVER names another) and render that one frame;
// plain runs never touch GL.
#include "engine/platform/RunOptions.h"

namespace heist {

class Engine;

class HeadlessDriver {
 public:
  explicit HeadlessDriver(RunOptions options) : options_(std::move(options)) {}
  // Runs frames until the frame limit or a quit request; returns frames run.
  long Run(Engine& engine);

 private:
  long RunFrames(Engine& engine);

  RunOptions options_;
};

}  // namespace heist
