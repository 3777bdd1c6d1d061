/*
 * Turns either the screen's middle or a UI rectangle into the pixel position of the ad.
 */
#include "game/admobwrapper/PxRectanglePosition.h"

#include "engine/ui/RectTransform.h"
#include "game/admobwrapper/NativeScreenSize.h"

namespace heist {

PxRectanglePosition PxRectanglePosition::DefaultPosition(const Engine& engine) {
  return {0.0f, NativeScreenSize::GetHeight(engine) * 0.5f};
}

PxRectanglePosition PxRectanglePosition::FromUiRect(RectTransform& rect, float screen_width, float screen_height) {
  auto corners = rect.worldCorners();
  const glm::vec3& top_left = corners[1];
  const glm::vec3& bottom_right = corners[3];
  float left = top_left.x;
  float width = bottom_right.x - left;
  float top = screen_height - top_left.y;
  // A rectangle from x 100 to 500 on a 1080 wide screen gives 100 + 200 - 540 = -240.
  return {left + width / 2.0f - screen_width * 0.5f, top};
}

}  // namespace heist
