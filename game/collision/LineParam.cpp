/*
 * Evaluates a classified segment and tests it against a rectangle, with one case per line type.
 * Results depend on setup() having run after the last change to the end points, since linetype, a
 * and b are stored and not derived here.
 */
#include "game/collision/LineParam.h"

#include "game/perf/PerfChecker.h"

#include <algorithm>
#include <cmath>

namespace heist {

namespace {

bool InRange(float v, float lo, float hi) { return lo <= v && v <= hi; }

}  // namespace

float LineParam::CalcX(float y) const {
  switch (linetype) {
    case LINETYPE::T_VERTICAL: return p1.x;
    // A sloped line's ends differ by at least 0.001 in y, which keeps a away from 0 for ordinary
    // coordinates.
    case LINETYPE::T_OTHER: return (y - b) / a;
    default: return 0.0f;
  }
}

float LineParam::CalcY(float x) const {
  switch (linetype) {
    case LINETYPE::T_HORIZON: return p1.y;
    case LINETYPE::T_OTHER: return a * x + b;
    default: return 0.0f;
  }
}

bool LineParam::CheckCrossRect(float x1, float y1, float x2, float y2) const {
  PerfScope probe("wall line cross");
  const float xmin = std::min(x1, x2), xmax = std::max(x1, x2);
  const float ymin = std::min(y1, y2), ymax = std::max(y1, y2);
  auto inside = [&](const glm::vec2& p) { return InRange(p.x, xmin, xmax) && InRange(p.y, ymin, ymax); };
  switch (linetype) {
    case LINETYPE::T_OTHER: {
      if (inside(p1) || inside(p2)) return true;
      const float sx0 = std::min(p1.x, p2.x), sx1 = std::max(p1.x, p2.x);
      // For the rectangle 0..2 by 0..2 and the segment (-1, 0) to (3, 4), a = 1 and b = 1, so the
      // left edge is met at y = 1 and the answer is true.
      if (InRange(xmin, sx0, sx1)) return InRange(a * xmin + b, ymin, ymax);
      if (InRange(xmax, sx0, sx1)) return InRange(a * xmax + b, ymin, ymax);
      return false;
    }
    case LINETYPE::T_HORIZON:
      if (!InRange(p1.y, ymin, ymax)) return false;
      // With the height in range, the segment misses only if both ends lie beyond the same side;
      // ends on opposite sides mean it passes through.
      return !((p1.x < xmin && p2.x < xmin) || (p1.x > xmax && p2.x > xmax));
    case LINETYPE::T_VERTICAL:
      if (!InRange(p1.x, xmin, xmax)) return false;
      return !((p1.y < ymin && p2.y < ymin) || (p1.y > ymax && p2.y > ymax));
    case LINETYPE::T_POINT: return inside(p1);
    default: return false;
  }
}

}  // namespace heist
