#pragma once
// Device vibration for a time in seconds.
#include <cstdint>

namespace heist {

class Engine;

class VibrationHelper {
 public:
  // Vibrates for `time` seconds; `ios_id` is an iOS system sound number,
  // unused on this platform.
  static void Vibration(Engine& engine, float time, int ios_id);
  // `time` x 1000 truncated toward zero; a non-finite time, or one beyond
  // the 64-bit range, gives the smallest 64-bit integer (which vibrates
  // nothing).
  static std::int64_t ToMilliseconds(float time);
};

}  // namespace heist
