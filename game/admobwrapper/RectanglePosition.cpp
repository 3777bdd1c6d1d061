/*
 * Converts a pixel position into the ad's top-left corner in device-independent units.
 * BuildFromUpCenterPos reads the scale and screen from the engine and picks one platform rule. The
 * rules themselves use nothing but their arguments, divide by a positive scale and round through
 * Nearest.
 */
#include "game/admobwrapper/RectanglePosition.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AdPlatform.h"
#include "game/admobwrapper/Utils.h"

#include <cmath>
#include <limits>

namespace heist {
namespace {

// GetDeviceScale gives 0 for a screen without height, and this keeps the divisions below from
// dividing by it.
float Positive(float scale) { return scale <= 0.0f ? 1.0f : scale; }

}  // namespace

int32_t RectanglePosition::Nearest(float v) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // Tested first, because NaN would pass both range comparisons below.
  if (!std::isfinite(v)) return kMin;
  // The default rounding mode: ties go to the even integer.
  float r = std::nearbyint(v);
  // The upper test includes 2^31 itself, since float cannot hold 2^31 - 1 and the cast past the
  // range is undefined.
  if (r < -2147483648.0f || r >= 2147483648.0f) return kMin;
  return static_cast<int32_t>(r);
}

RectanglePosition RectanglePosition::BuildFromUpCenterPos_Android(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                                  float screen_width, float scale) {
  float s = Positive(scale);
  // Half the free width turns a centre offset into a left edge: 1080 px at scale 3 with a 300 wide
  // ad and offset 0 gives (360 - 300) / 2 = 30.
  float x = xCenterPosPx / s + (screen_width / s - static_cast<float>(adSize.width)) * 0.5f;
  return {Nearest(yPosPx / s), Nearest(x)};
}

RectanglePosition RectanglePosition::BuildFromUpCenterPos_iOS(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                              float screen_width, float screen_height,
                                                              float safe_top_from_bottom, float scale) {
  float s = Positive(scale);
  RectanglePosition p = BuildFromUpCenterPos_Android(adSize, xCenterPosPx, yPosPx, screen_width, s);
  // Only y differs from Android: it is counted from the safe area's top. With height 2400, safe
  // top 2268, y 432 and scale 3, it is (432 - 132) / 3 = 100.
  p.yPosDp = Nearest((yPosPx - (screen_height - safe_top_from_bottom)) / s);
  return p;
}

RectanglePosition RectanglePosition::BuildFromUpCenterPos_Editor(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                                 float scale) {
  float s = Positive(scale);
  return {Nearest(static_cast<float>(adSize.height) * -0.5f - yPosPx / s), Nearest(xCenterPosPx / s)};
}

RectanglePosition RectanglePosition::BuildFromUpCenterPos(Engine& engine, ads::AdSize adSize, float xCenterPosPx,
                                                          float yPosPx) {
  float scale = Utils::GetDeviceScale(engine);
  const Input& in = engine.input();
  float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
  switch (AdPlatform::Current()) {
    case RuntimePlatform::Editor:
      return BuildFromUpCenterPos_Editor(adSize, xCenterPosPx, yPosPx, scale);
    case RuntimePlatform::Android:
      return BuildFromUpCenterPos_Android(adSize, xCenterPosPx, yPosPx, w, scale);
    case RuntimePlatform::IPhonePlayer:
      return BuildFromUpCenterPos_iOS(adSize, xCenterPosPx, yPosPx, w, h, in.safeArea.y + in.safeArea.height, scale);
    case RuntimePlatform::Other:
      break;
  }
  Log::Error("未対応の端末です。");
  return BuildFromUpCenterPos_Editor(adSize, xCenterPosPx, yPosPx, scale);
}

}  // namespace heist
