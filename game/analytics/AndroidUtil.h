#pragma once
// The phone's vibration service, reached through the OS stand-in. The
// engine given stands for the current activity the service belongs to.
#include <cstdint>

namespace heist {

class Engine;

class AndroidUtil {
 public:
  static bool isAndroid() { return true; }
  // Asks the vibration service to vibrate for `milliseconds`.
  static void Vibrate(Engine& engine, std::int64_t milliseconds);
};

}  // namespace heist
