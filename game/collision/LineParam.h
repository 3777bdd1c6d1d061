#pragma once
// A 2D segment classified as a point, a vertical, a horizontal or a sloped
// line, shared by the block-grid walk and the collider tests. The sloped
// form keeps y = a * x + b; the other forms evaluate from their end points.
#include <glm/vec2.hpp>

#include <cmath>

namespace heist {

class LineParam {
 public:
  enum class LINETYPE { T_OTHER = 0, T_HORIZON = 1, T_VERTICAL = 2, T_POINT = 3, T_MAX = 4 };

  // Inline: the block-grid query builds one per call, and the call cost
  // more than the set-up itself.
  static LineParam create(float _x1, float _y1, float _x2, float _y2) {
    LineParam line;
    line.p1 = {_x1, _y1};
    line.p2 = {_x2, _y2};
    line.setup();
    return line;
  }

  // Classifies p1-p2; a and b are set for T_OTHER only (0 otherwise).
  void setup() {
    a = 0.0f;
    b = 0.0f;
    if (p1.x == p2.x && p1.y == p2.y) {
      linetype = LINETYPE::T_POINT;
    } else if (std::abs(p1.x - p2.x) < kAxisTolerance) {
      linetype = LINETYPE::T_VERTICAL;
    } else if (std::abs(p1.y - p2.y) < kAxisTolerance) {
      linetype = LINETYPE::T_HORIZON;
    } else {
      linetype = LINETYPE::T_OTHER;
      a = (p2.y - p1.y) / (p2.x - p1.x);
      b = p1.y - p1.x * a;
    }
  }
  // x on the line at height y: p1.x when vertical, 0 for horizontal/point.
  float CalcX(float y) const;
  // y on the line at x: p1.y when horizontal, 0 for vertical/point.
  float CalcY(float x) const;
  // Whether the segment meets the rectangle spanned by the two corners
  // (edges included). A sloped segment with neither end inside tries only
  // one vertical edge (the left one when it spans it), so a steep segment
  // through the top and bottom edges can answer false; callers rely on that.
  bool CheckCrossRect(float x1, float y1, float x2, float y2) const;

  LINETYPE linetype = LINETYPE::T_MAX;
  float a = 0.0f;
  float b = 0.0f;
  glm::vec2 p1{0.0f};
  glm::vec2 p2{0.0f};

 private:
  static constexpr float kAxisTolerance = 0.001f;
};

}  // namespace heist
