#pragma once
// Where the rectangle ad goes, in screen pixels: its horizontal centre from
// the screen's horizontal centre (rightwards positive) and its top edge
// from the top of the screen (downwards positive).
namespace heist {

class Engine;
class RectTransform;

struct PxRectanglePosition {
  float AdCenterPosPxXOnScreen = 0.0f;
  float AdUpPosPxYOnScreen = 0.0f;

  // Centred, top edge at half the screen height.
  static PxRectanglePosition DefaultPosition(const Engine& engine);
  // Over a UI rectangle (its screen corners; origin bottom-left).
  static PxRectanglePosition FromUiRect(RectTransform& rect, float screen_width, float screen_height);
};

}  // namespace heist
