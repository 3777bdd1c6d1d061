/*
 * Passes a vibration request straight on to the OS layer.
 */
#include "game/analytics/AndroidUtil.h"

#include "sdk/os/Vibrator.h"

namespace heist {

void AndroidUtil::Vibrate(Engine& engine, std::int64_t milliseconds) { sdk::Vibrator::Vibrate(engine, milliseconds); }

}  // namespace heist
