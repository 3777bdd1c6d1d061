#pragma once
// Stand-in for the phone's vibration service: the engine's Haptics service
// (a game controller's rumble) when one rumbles, else one log line saying
// what the phone would have done.
#include <cstdint>

namespace heist {
class Engine;
}

namespace heist::sdk {

class Vibrator {
 public:
  // Rumble beyond this is cut to it: the device API counts in 32 bits.
  static constexpr std::int64_t kMaxMilliseconds = 0xFFFFFFFFll;

  // Vibrates for `milliseconds`; nothing but the log line for 0 or less.
  // True when a device rumbled.
  static bool Vibrate(Engine& engine, std::int64_t milliseconds);
};

}  // namespace heist::sdk
