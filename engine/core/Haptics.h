#pragma once
// Rumble of a device the player holds, as an engine service set by a
// platform backend that has one (engine.Service<Haptics>()). Without the
// service there is nothing to rumble; callers log that themselves.
#include <cstdint>

namespace heist {

class Haptics {
 public:
  virtual ~Haptics() = default;
  // Rumbles at full strength for `milliseconds` (> 0). False when no
  // connected device can rumble.
  virtual bool Rumble(std::uint32_t milliseconds) = 0;
};

}  // namespace heist
