/*
 * Checks how anchors, pivot, anchored position and size turn into screen pixels, and how
 * rectangles follow later changes. A table of hand-computed layouts runs through one parameterized
 * test; the tests after it cover corners, nesting, scaling, screen resizes and moves made through
 * the Transform. Layout values are in canvas units, at 1920 to the screen's height, while
 * screenRect() and Transform positions are in pixels, so the two agree only on a screen 1920 high.
 * Some tests read right after a change, others run a frame first to check what the update itself
 * places.
 */
#include "UiFixture.h"

#include <cctype>
#include <cmath>

namespace heist::test {
namespace {

// Inputs are in canvas units and the wanted corners in pixels. For the top-right corner at half
// screen, the anchor is (540, 960) and the offset (-20, -30) shrinks to (-10, -15), so the pivot
// and the maximum corner are (530, 945). The size becomes 50 x 25, which puts the minimum at (480,
// 920).
struct LayoutCase {
  const char* name;
  glm::vec2 anchor_min, anchor_max, pivot, anchored, size_delta;
  glm::ivec2 screen;
  glm::vec2 want_min, want_max;  // screen pixels
};

// Pixels by hand: the canvas is the screen divided by height / 1920.
const LayoutCase kLayouts[] = {
    {"centred box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1080, 1920}, {440, 910}, {640, 1010}},
    {"centred box, half screen", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 960}, {220, 455}, {320, 505}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1080, 1920}, {960, 1840}, {1060, 1890}},
    {"top-right corner, half screen", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {540, 960}, {480, 920}, {530, 945}},
    {"top-right corner, wide screen", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1440, 1920}, {1320, 1840}, {1420, 1890}},
    {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {1080, 1920}, {20, 30}, {1060, 1890}},
    {"stretch with margins, half screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {540, 960}, {10, 15}, {530, 945}},
    {"stretch with margins, wide screen", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {1440, 1920}, {20, 30}, {1420, 1890}},
    {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 150}, {1080, 1920}, {0, 10}, {1080, 160}},
    {"bottom bar, half screen", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 150}, {540, 960}, {0, 5}, {540, 80}},
    {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 0}, {200, 100}, {1080, 1920}, {640, 960}, {840, 1060}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectMatchesHandLayout) {
  const LayoutCase& c = GetParam();
  engine.input().SetScreen(c.screen.x, c.screen.y);
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Box", canvas, {0, 0}, {0, 0});
  rt->anchorMin = c.anchor_min;
  rt->anchorMax = c.anchor_max;
  rt->pivot = c.pivot;
  // Where the anchors differ, size_delta is added to the span between them: 1080 - 40 = 1040 wide
  // for the stretched case, centred from 20 to 1060.
  rt->sizeDelta = c.size_delta;
  rt->SetAnchoredPosition(c.anchored);
  UiRect r = rt->screenRect();
  EXPECT_NEAR(r.min.x, c.want_min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, c.want_min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, c.want_max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, c.want_max.y, 1e-3f);
  // The Transform carries the pivot in screen pixels.
  glm::vec2 pivot_px = r.min + (r.max - r.min) * c.pivot;
  // For the off-centre case the pivot is (0, 0), so the position is the bottom-left corner, (640,
  // 960), and not the centre.
  EXPECT_NEAR(rt->transform()->position().x, pivot_px.x, 1e-3f);
  EXPECT_NEAR(rt->transform()->position().y, pivot_px.y, 1e-3f);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique. "bottom bar, half screen" becomes "bottom_bar__half_screen", so two table names must
// differ in more than punctuation.
std::string CaseName(const ::testing::TestParamInfo<LayoutCase>& param) {
  std::string n = param.param.name;
  // The cast matters because std::isalnum is undefined for negative char values.
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Ui, LayoutTest, ::testing::ValuesIn(kLayouts), CaseName);

using RectTest = UiFixture;

TEST_F(RectTest, CornersRunBottomLeftTopLeftTopRightBottomRight) {
  RectTransform* rt = MakeRect("Box", MakeCanvas(), {0, 0}, {200, 100});
  auto c = rt->worldCorners();
  EXPECT_EQ(glm::vec2(c[0]), glm::vec2(440, 910));
  EXPECT_EQ(glm::vec2(c[1]), glm::vec2(440, 1010));
  EXPECT_EQ(glm::vec2(c[2]), glm::vec2(640, 1010));
  EXPECT_EQ(glm::vec2(c[3]), glm::vec2(640, 910));
}

TEST_F(RectTest, ChildStretchesInsideItsParentAndFollowsItsScale) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas, {0, 0}, {400, 200});
  RectTransform* inner = MakeRect("Inner", panel->gameObject(), {0, 0}, {0, 0});
  inner->anchorMin = {0, 0};
  inner->anchorMax = {0.5f, 1};
  inner->sizeDelta = {-20, -20};
  UiRect r = inner->screenRect();  // left half of (340,860)-(740,1060), 10 in from each side
  // The anchors span (340, 860) to (540, 1060). A size delta of -20 takes 10 from each side,
  // leaving 180 x 180.
  EXPECT_EQ(r.min, glm::vec2(350, 870));
  EXPECT_EQ(r.max, glm::vec2(530, 1050));

  panel->transform()->SetLocalScale({0.5f, 0.5f, 1});  // about the panel's centre (540, 960)
  r = inner->screenRect();
  // Distances from (540, 960) are halved: the left edge goes from 190 to 95 away, 540 - 95 = 445,
  // and the bottom from 90 to 45, 960 - 45 = 915.
  EXPECT_EQ(r.min, glm::vec2(445, 915));
  EXPECT_EQ(r.max, glm::vec2(535, 1005));
}

TEST_F(RectTest, ScreenResizeKeepsAnchoredPosition) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Corner", canvas, {-20, -30}, {100, 50}, {1, 1});
  rt->pivot = {1, 1};
  rt->SetAnchoredPosition({-20, -30});
  Step();
  engine.input().SetScreen(1440, 1920);  // wider: the canvas grows to 1440 units
  Step();
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-20, -30));
  EXPECT_EQ(rt->screenRect().max, glm::vec2(1420, 1890));
  EXPECT_NEAR(rt->transform()->position().x, 1420, 1e-3f);  // the pivot, in pixels
  engine.input().SetScreen(540, 960);
  Step();
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-20, -30));
  // The offset is scaled with the canvas: 540 - 20 / 2 = 530 and 960 - 30 / 2 = 945.
  EXPECT_EQ(rt->screenRect().max, glm::vec2(530, 945));
}

TEST_F(RectTest, UpdateReadsPositionsForANewScreenSize) {
  RectTransform* rt = MakeRect("Corner", MakeCanvas(), {-50, 0}, {100, 100}, {1, 0.5f});
  Step();
  // The anchor is the middle of the right edge, so x is 1080 - 50 = 1030, and 1440 - 50 = 1390
  // after the resize. No rectangle is queried in this test, because a query could itself bring the
  // position up to date.
  EXPECT_EQ(rt->transform()->position().x, 1030.0f);
  engine.input().SetScreen(1440, 1920);
  Step();
  EXPECT_EQ(rt->transform()->position().x, 1390.0f);  // placed before anyone asked
}

TEST_F(RectTest, MovingTheTransformMovesTheRectangle) {
  // Screen code places a knob at its base's position plus an offset in pixels.
  engine.input().SetScreen(540, 960);
  GameObject* canvas = MakeCanvas();
  RectTransform* base = MakeRect("Base", canvas, {0, -300}, {200, 200});
  RectTransform* knob = MakeRect("Knob", base->gameObject(), {0, 0}, {80, 80});
  glm::vec3 base_px = base->transform()->position();
  EXPECT_EQ(glm::vec2(base_px), glm::vec2(270, 330));
  knob->transform()->SetPosition(base_px + glm::vec3(30, -10, 0));
  Step();
  UiRect r = knob->screenRect();
  EXPECT_EQ(r.center(), glm::vec2(300, 320));
  // The offset of (30, -10) pixels is divided by the scale of 0.5. The write to the Transform must
  // end up in the anchored position, or the next layout would put the knob back.
  EXPECT_EQ(knob->anchoredPosition(), glm::vec2(60, -20));  // reference units at half scale
}

TEST_F(RectTest, ChangingAnchorsKeepsAnchoredPosition) {
  RectTransform* rt = MakeRect("Box", MakeCanvas(), {10, 20}, {100, 100});
  rt->anchorMin = rt->anchorMax = {0, 0};
  // The offset stays and the rectangle moves: it is now measured from the canvas's bottom-left
  // corner, which at scale 1 puts the centre at (10, 20).
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 20));
  EXPECT_EQ(rt->screenRect().center(), glm::vec2(10, 20));
}

TEST_F(RectTest, CanvasDrivesItsTransformAndSize) {
  engine.input().SetScreen(720, 1280);
  GameObject* canvas = MakeCanvas();
  Canvas* c = canvas->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(c->scaleFactor(), 1280.0f / 1920.0f);
  // The screen has the reference shape, so dividing by the scale gives back 720 / (2 / 3) = 1080
  // and 1280 / (2 / 3) = 1920.
  EXPECT_NEAR(c->size().x, 1080.0f, 1e-3f);
  EXPECT_NEAR(c->size().y, 1920.0f, 1e-3f);
  EXPECT_EQ(canvas->transform().position(), glm::vec3(360, 640, 0));
  EXPECT_FLOAT_EQ(canvas->transform().localScale().x, c->scaleFactor());
}

TEST_F(RectTest, ZeroSizedScreenDoesNotProduceInfinities) {
  // A height of 0 makes height / 1920 zero, and dividing the screen by that scale would give NaN
  // or infinity.
  engine.input().SetScreen(0, 0);
  RectTransform* rt = MakeRect("Box", MakeCanvas(), {0, 0}, {100, 100});
  UiRect r = rt->screenRect();
  EXPECT_TRUE(std::isfinite(r.min.x) && std::isfinite(r.max.y));
}

}  // namespace
}  // namespace heist::test
