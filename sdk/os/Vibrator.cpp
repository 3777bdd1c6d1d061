/*
 * Turns an asked duration into one rumble call, capping it first, and logs the request when it is
 * not positive or nothing rumbles.
 */
#include "sdk/os/Vibrator.h"

#include "engine/core/Engine.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace heist::sdk {

bool Vibrator::Vibrate(Engine& engine, std::int64_t milliseconds) {
  if (milliseconds <= 0) {
    Log::Info("vibrate: {} ms asked; nothing to vibrate", milliseconds);
    return false;
  }
  // Capped before narrowing: cast first, 4294967296 would wrap to 0.
  const auto ms = static_cast<std::uint32_t>(std::min(milliseconds, kMaxMilliseconds));
  Haptics* haptics = engine.Service<Haptics>();
  if (haptics && haptics->Rumble(ms)) return true;
  Log::Info("vibrate: {} ms (no device that rumbles)", ms);
  return false;
}

}  // namespace heist::sdk
