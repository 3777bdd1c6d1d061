/*
 * Pins how a segment's two end points are sorted into a line type and how that type then steers
 * evaluation and the rectangle test. Each table row builds a line through create and checks the
 * outcome, so a new case is one more row. The type matters throughout, because slope and intercept
 * carry meaning for sloped lines alone and the other types expect zero in both.
 */
#include "game/collision/LineParam.h"
#include "support/AllComponents.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

using LT = LineParam::LINETYPE;

struct ClassifyCase {
  const char* name;
  float x1, y1, x2, y2;
  LT type;
  // Slope and intercept of y = a * x + b.
  float a, b;
};

// The sloped row (1, 1) to (3, 5) gives a = 4 / 2 = 2 and b = 1 - 2 * 1 = -1.
TEST(LineParamTest, ClassifiesInOrderPointVerticalHorizontalSloped) {
  const ClassifyCase cases[] = {
      {"same point", 1.5f, 2.5f, 1.5f, 2.5f, LT::T_POINT, 0, 0},
      {"vertical", 2.0f, 0.0f, 2.0f, 5.0f, LT::T_VERTICAL, 0, 0},
      {"nearly vertical", 2.0f, 0.0f, 2.0009f, 5.0f, LT::T_VERTICAL, 0, 0},
      // Both deltas under the tolerance but not equal: vertical wins.
      {"tiny but not a point", 1.0f, 1.0f, 1.0005f, 1.0005f, LT::T_VERTICAL, 0, 0},
      {"horizontal", 0.0f, 3.0f, 4.0f, 3.0f, LT::T_HORIZON, 0, 0},
      {"nearly horizontal", 0.0f, 3.0f, 4.0f, 3.0009f, LT::T_HORIZON, 0, 0},
      {"sloped", 1.0f, 1.0f, 3.0f, 5.0f, LT::T_OTHER, 2.0f, -1.0f},
      {"falling", 0.0f, 2.0f, 4.0f, 0.0f, LT::T_OTHER, -0.5f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LineParam l = LineParam::create(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(l.linetype, c.type);
    EXPECT_FLOAT_EQ(l.a, c.a);
    EXPECT_FLOAT_EQ(l.b, c.b);
    // Compared exactly: a nearly vertical line keeps its own end points and is not snapped
    // straight.
    EXPECT_EQ(l.p1, glm::vec2(c.x1, c.y1));
    EXPECT_EQ(l.p2, glm::vec2(c.x2, c.y2));
  }
  // A line not built by create has a type that none of the rows above expects.
  EXPECT_EQ(LineParam{}.linetype, LT::T_MAX);
}

TEST(LineParamTest, EvaluatesByType) {
  const LineParam sloped = LineParam::create(1, 1, 3, 5);  // y = 2x - 1
  EXPECT_FLOAT_EQ(sloped.CalcY(2.0f), 3.0f);
  EXPECT_FLOAT_EQ(sloped.CalcX(3.0f), 2.0f);
  const LineParam vertical = LineParam::create(2, 0, 2, 5);
  // A vertical line has one x for every y, but no single y for an x, so CalcY answers 0; the
  // horizontal line mirrors this.
  EXPECT_FLOAT_EQ(vertical.CalcX(4.0f), 2.0f);
  EXPECT_FLOAT_EQ(vertical.CalcY(4.0f), 0.0f);
  const LineParam horizontal = LineParam::create(0, 3, 4, 3);
  EXPECT_FLOAT_EQ(horizontal.CalcY(1.0f), 3.0f);
  EXPECT_FLOAT_EQ(horizontal.CalcX(1.0f), 0.0f);
  const LineParam point = LineParam::create(7, 7, 7, 7);
  // Even at (7, 7) a point answers 0, not its own coordinate.
  EXPECT_FLOAT_EQ(point.CalcX(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(point.CalcY(1.0f), 0.0f);
}

struct CrossCase {
  const char* name;
  float x1, y1, x2, y2;
  bool crosses;
};

// Against the rectangle [0, 2] x [0, 2.5], given by its corners in reverse.
TEST(LineParamTest, CheckCrossRect) {
  // Two rows lie on y = -x + 4. Starting at x = 1, the line meets the right edge at y = 2 and
  // crosses; starting at x = -1, it spans the left edge first, at y = 4 above the rectangle, and
  // that miss decides.
  const CrossCase cases[] = {
      {"sloped inside", 0.5f, 0.5f, 1.5f, 2.0f, true},
      {"horizontal inside", 0.5f, 1.0f, 1.5f, 1.0f, true},
      {"vertical inside", 1.0f, 0.5f, 1.0f, 2.0f, true},
      {"point inside", 1.0f, 1.0f, 1.0f, 1.0f, true},
      {"point on the edge", 2.0f, 2.5f, 2.0f, 2.5f, true},
      {"point outside", 3.0f, 1.0f, 3.0f, 1.0f, false},
      {"sloped, one end inside", 1.0f, 1.0f, 5.0f, 9.0f, true},
      {"sloped through the left edge", -1.0f, 0.0f, 3.0f, 2.0f, true},
      {"sloped through the right edge only", 1.0f, 3.0f, 3.0f, 1.0f, true},
      {"sloped past the rectangle", -1.0f, 3.0f, 0.5f, 5.0f, false},
      // Enters through the top edge, but the left edge is tried and missed.
      {"left edge tried, right one not", -1.0f, 5.0f, 3.0f, 1.0f, false},
      // Through the top and bottom edges, neither vertical edge spanned.
      {"steep through top and bottom", 0.5f, -1.0f, 1.5f, 3.5f, false},
      {"horizontal across", -5.0f, 1.0f, 5.0f, 1.0f, true},
      {"horizontal above", -5.0f, 3.0f, 5.0f, 3.0f, false},
      {"horizontal wholly left", -5.0f, 1.0f, -1.0f, 1.0f, false},
      {"horizontal wholly right", 3.0f, 1.0f, 5.0f, 1.0f, false},
      {"vertical across", 1.0f, -5.0f, 1.0f, 5.0f, true},
      {"vertical beside", 3.0f, -5.0f, 3.0f, 5.0f, false},
      {"vertical wholly below", 1.0f, -5.0f, 1.0f, -1.0f, false},
      {"vertical wholly above", 1.0f, 3.0f, 1.0f, 5.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineParam::create(c.x1, c.y1, c.x2, c.y2).CheckCrossRect(2.0f, 2.5f, 0.0f, 0.0f), c.crosses);
  }
  // An unset line crosses nothing, even a rectangle around the origin.
  EXPECT_FALSE(LineParam{}.CheckCrossRect(-10, -10, 10, 10));
}

}  // namespace
}  // namespace heist
