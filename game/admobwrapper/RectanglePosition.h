#pragma once
// The rectangle ad's top-left corner in device-independent units, as the
// SDK's x-and-y placement takes it, from a PxRectanglePosition.
#include "sdk/ads/AdTypes.h"

#include <cstdint>

namespace heist {

class Engine;

struct RectanglePosition {
  int32_t yPosDp = 0;
  int32_t xPosDp = 0;

  // By the running platform's rule; an unknown platform logs
  // "未対応の端末です。" and takes the editor rule.
  static RectanglePosition BuildFromUpCenterPos(Engine& engine, ads::AdSize adSize, float xCenterPosPx, float yPosPx);

  // The rules, on explicit screen values. `scale` <= 0 counts as 1.
  static RectanglePosition BuildFromUpCenterPos_Android(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                        float screen_width, float scale);
  // `safe_top_from_bottom`: the safe area's top edge, measured from the
  // screen's bottom.
  static RectanglePosition BuildFromUpCenterPos_iOS(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                    float screen_width, float screen_height, float safe_top_from_bottom,
                                                    float scale);
  static RectanglePosition BuildFromUpCenterPos_Editor(ads::AdSize adSize, float xCenterPosPx, float yPosPx,
                                                       float scale);
  // Nearest integer, ties to even; a non-finite or out-of-range value
  // gives the smallest 32-bit integer.
  static int32_t Nearest(float v);
};

}  // namespace heist
