#include "engine/platform/sdl/WindowDriver.h"

#include "engine/core/Log.h"

namespace heist {

long WindowDriver::Run(Engine&) {
  Log::Warning("window: not available on this platform");
  return -1;
}

}  // namespace heist
