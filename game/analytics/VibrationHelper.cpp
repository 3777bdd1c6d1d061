#include "game/analytics/VibrationHelper.h"

#include "game/analytics/AndroidUtil.h"

#include <cmath>
#include <limits>

namespace heist {

std::int64_t VibrationHelper::ToMilliseconds(float time) {
  // The product is taken in single precision, as the time is given.
  const float ms = time * 1000.0f;
  // 2^63 is exact in float; anything at or past it has no 64-bit value.
  constexpr float kLimit = 9223372036854775808.0f;
  if (!std::isfinite(ms) || ms >= kLimit || ms < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(ms);
}

void VibrationHelper::Vibration(Engine& engine, float time, int ios_id) {
  AndroidUtil::Vibrate(engine, ToMilliseconds(time));
}

}  // namespace heist
