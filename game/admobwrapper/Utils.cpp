#include "game/admobwrapper/Utils.h"

#include "engine/core/Engine.h"
#include "game/admobwrapper/AdPlatform.h"
#include "game/admobwrapper/NativeScreenSize.h"
#include "sdk/ads/MobileAds.h"

namespace heist {

float Utils::GetDeviceScale(Engine& engine) {
  float h = static_cast<float>(engine.input().screenHeight);
  if (AdPlatform::IsEditor()) return h / 1080.0f;
  if (h <= 0) return 0.0f;
  return ads::MobileAds::Of(engine).DeviceScale() * (NativeScreenSize::GetHeight(engine) / h);
}

}  // namespace heist
