/*
 * Fits a UI rectangle to the safe area by turning pixels into anchor fractions. Update runs each
 * frame but writes only when the screen size or the clamped area differs from the last one
 * applied.
 */
#include "game/ui/SimpeSafeArea.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace heist {

SafeArea SimpeSafeArea::GetSafeArea(const Input& input) {
  const float w = static_cast<float>(input.screenWidth), h = static_cast<float>(input.screenHeight);
  const SafeArea& s = input.safeArea;
  // Edges are clamped, not sizes, so only the overhang is lost: x = -20 with width 520 becomes 0
  // to 500.
  const float x0 = std::clamp(s.x, 0.0f, w), y0 = std::clamp(s.y, 0.0f, h);
  const float x1 = std::clamp(s.x + s.width, 0.0f, w), y1 = std::clamp(s.y + s.height, 0.0f, h);
  // A platform that reports nothing usable gets the whole screen, never an
  // empty layout.
  if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return {0, 0, w, h};
  return {x0, y0, x1 - x0, y1 - y0};
}

void SimpeSafeArea::Update() {
  const Input& input = engine().input();
  const SafeArea r = GetSafeArea(input);
  const bool same_area =
      r.x == pre_area_.x && r.y == pre_area_.y && r.width == pre_area_.width && r.height == pre_area_.height;
  if (input.screenWidth == pre_w && input.screenHeight == pre_h && same_area) return;
  auto* rt = GetComponent<RectTransform>();
  // Leaves before the new values are remembered, so the fit is tried again next frame.
  if (!rt || input.screenWidth <= 0 || input.screenHeight <= 0) return;
  pre_w = input.screenWidth;
  pre_h = input.screenHeight;
  pre_area_ = r;
  const float w = static_cast<float>(pre_w), h = static_cast<float>(pre_h);
  // On a 1000 x 2000 screen, an area at y = 100 with height 1800 gives vertical anchors 0.05 and
  // 0.95.
  rt->anchorMin = {r.x / w, r.y / h};
  rt->anchorMax = {(r.x + r.width) / w, (r.y + r.height) / h};
  rt->sizeDelta = {0.0f, 0.0f};
}

}  // namespace heist
