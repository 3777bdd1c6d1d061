#pragma once
// Shared set-up of the fuzz targets: one quiet engine per process with
// every component type registered, and a
// check that stops the run when a target's own invariant breaks.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/develop/GameComponents.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace heist::fuzz {

// Log lines per input would slow every run by orders of magnitude; a
// finding is reported by the sanitizer or by Require, not by the log.
inline void QuietLog() {
  static const bool once = [] {
    Log::SetStderr(false);
    return true;
  }();
  (void)once;
}

inline Engine& TheEngine() {
  QuietLog();
  RegisterAllComponents();  // as the game's start-up does: prefabs name them
  static Engine* engine = new Engine();  // lives for the whole process
  return *engine;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Aborts, so libFuzzer stores the input, when a condition the code
// promises does not hold.
inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace heist::fuzz
