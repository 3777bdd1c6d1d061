#pragma once
// Runs the engine in a resizable desktop window with real frame times,
// paced to the target frame rate (display sync, or 60, when it is -1).
// Input comes from SDL, or from a script given with --input, which then
// replaces live input so the replay is exact; --record writes every input
// event of the session. While recording or replaying, each frame advances
// game time by the fixed frame delta (still paced in real time), so the
// recorded session replays headless with the same outcome.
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
