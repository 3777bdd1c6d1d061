/*
 * Works out the placement scale from the engine's screen and tests ids for content.
 */
#include "game/admobwrapper/Utils.h"

#include "engine/core/Engine.h"
#include "game/admobwrapper/AdPlatform.h"
#include "game/admobwrapper/NativeScreenSize.h"
#include "sdk/ads/MobileAds.h"

#include <algorithm>
#include <cctype>

namespace heist {

float Utils::GetDeviceScale(Engine& engine) {
  float h = static_cast<float>(engine.input().screenHeight);
  if (AdPlatform::IsEditor()) return h / 1080.0f;
  // Stops the division by h below; RectanglePosition then counts the 0 as 1.
  if (h <= 0) return 0.0f;
  return ads::MobileAds::Of(engine).DeviceScale() * (NativeScreenSize::GetHeight(engine) / h);
}

bool Utils::IsBlank(const std::optional<std::string>& id) {
  // An empty string is blank too, as all_of holds for an empty range.
  return !id || std::all_of(id->begin(), id->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace heist
