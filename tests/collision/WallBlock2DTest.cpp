#include "game/collision/WallBlock2D.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace heist {
namespace {

using Cells = std::vector<std::array<int, 2>>;
using LIMIT_LINE = WallBlock2D::LIMIT_LINE;

TEST(WallBlock2DTest, GridReadsOutsideAsBlockedAndIgnoresWritesThere) {
  WallBlock2D grid;
  grid.Create(3, 2);
  EXPECT_EQ(grid.block_list.size(), 6u);
  EXPECT_FALSE(grid.At(2, 1));
  grid.Set(2, 1, true);
  EXPECT_TRUE(grid.At(2, 1));
  EXPECT_TRUE(grid.block_list[2 + 1 * 3]);
  EXPECT_TRUE(grid.At(-1, 0));
  EXPECT_TRUE(grid.At(3, 0));
  EXPECT_TRUE(grid.At(0, 2));
  grid.Set(3, 0, true);
  grid.Set(-1, -1, true);
  EXPECT_EQ(std::count(grid.block_list.begin(), grid.block_list.end(), true), 1);
  grid.Clear();
  EXPECT_EQ(grid.width, 0);
  EXPECT_EQ(grid.hidth, 0);
  EXPECT_TRUE(grid.block_list.empty());
  EXPECT_TRUE(grid.At(0, 0));
}

TEST(WallBlock2DTest, P2BTruncatesTowardZeroAndStaysInRange) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {2.7f, 2}, {-0.5f, 0}, {-0.99f, 0}, {-1.5f, -1},
      {1e20f, 1 << 30}, {-1e20f, -(1 << 30)}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (auto [in, out] : cases) EXPECT_EQ(LIMIT_LINE::P2B(in), out) << in;
  EXPECT_FLOAT_EQ((LIMIT_LINE{{1, 1}, {4, 5}}).Length(), 5.0f);
}

TEST(WallBlock2DTest, ToIntPosListIsNearestFirstAndHoldsCornerCells) {
  EXPECT_EQ(LIMIT_LINE::ToIntPosList({{0.5f, 0.5f}, {3.5f, 0.5f}}), (Cells{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

  const Cells diagonal = LIMIT_LINE::ToIntPosList({{0.5f, 0.5f}, {2.5f, 2.5f}});
  ASSERT_FALSE(diagonal.empty());
  EXPECT_EQ(diagonal.front(), (std::array<int, 2>{0, 0}));
  for (std::array<int, 2> corner : {std::array<int, 2>{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}})
    EXPECT_NE(std::find(diagonal.begin(), diagonal.end(), corner), diagonal.end()) << corner[0] << "," << corner[1];
  EXPECT_EQ(diagonal.size(), 7u);  // each cell once
  auto dist2 = [](const std::array<int, 2>& c) { return c[0] * c[0] + c[1] * c[1]; };
  for (size_t i = 1; i < diagonal.size(); ++i) EXPECT_LE(dist2(diagonal[i - 1]), dist2(diagonal[i]));

  // Walking toward the origin orders from the start cell, not from (0, 0).
  EXPECT_EQ(LIMIT_LINE::ToIntPosList({{0.5f, 3.5f}, {0.5f, 0.5f}}), (Cells{{0, 3}, {0, 2}, {0, 1}, {0, 0}}));

  // A point's one cell is its own, wherever it lies.
  EXPECT_EQ(LIMIT_LINE::ToIntPosList({{2.5f, 3.5f}, {2.5f, 3.5f}}), (Cells{{2, 3}}));
  EXPECT_EQ(LIMIT_LINE::ToIntPosList({{2.5f, 0.5f}, {2.5f, 0.5f}}), (Cells{{2, 0}}));
}

// A start exactly on a cell corner: the line's value at the start column's
// border rounds below the corner, so the sweeps alone leave the start cell
// out. It must still be the one cell dropped, and the blocked neighbour the
// segment enters at once must stop it.
TEST(WallBlock2DTest, AStartOnACornerIsStillTheCellDropped) {
  const glm::vec2 p1(44.0f, 44.0f), p2(12.5229931f, 61.2882309f);
  const Cells cells = LIMIT_LINE::ToIntPosList({p1, p2});
  ASSERT_FALSE(cells.empty());
  EXPECT_EQ(cells.front(), (std::array<int, 2>{44, 44}));

  WallBlock2D grid;
  grid.Create(64, 64);
  grid.Set(43, 44, true);
  const auto hit = grid.CheckHit(p1, p2);
  ASSERT_TRUE(hit) << "the segment crosses blocked cell (43, 44) first";
  EXPECT_NEAR(hit->hit_pos.x, 44.0f, 1e-3f);
  EXPECT_NEAR(hit->hit_pos.y, 44.0f, 1e-3f);
}

struct HitCase {
  const char* name;
  std::vector<std::array<int, 2>> blocked;
  glm::vec2 p1, p2;
  std::optional<glm::vec2> hit;
};

TEST(WallBlock2DTest, CheckHitFindsTheFirstBlockedCellBorder) {
  const HitCase cases[] = {
      {"horizontal", {{2, 0}}, {0.5f, 0.5f}, {3.5f, 0.5f}, glm::vec2(2.0f, 0.5f)},
      {"corner touch on a diagonal", {{1, 0}}, {0.5f, 0.5f}, {2.5f, 2.5f}, glm::vec2(1.0f, 1.0f)},
      {"nearest of two", {{4, 0}, {2, 0}}, {0.5f, 0.5f}, {5.5f, 0.5f}, glm::vec2(2.0f, 0.5f)},
      {"walking left meets the right side", {{1, 0}, {3, 0}}, {5.5f, 0.5f}, {0.5f, 0.5f}, glm::vec2(4.0f, 0.5f)},
      {"vertical", {{0, 3}}, {0.5f, 0.5f}, {0.5f, 4.5f}, glm::vec2(0.5f, 3.0f)},
      {"sloped enters through the bottom", {{2, 2}}, {2.5f, 0.5f}, {2.8f, 3.5f}, glm::vec2(2.65f, 2.0f)},
      {"sloped enters through the side", {{3, 1}}, {0.5f, 0.5f}, {5.5f, 2.5f}, glm::vec2(3.0f, 1.5f)},
      {"ends inside the wall", {{2, 0}}, {0.5f, 0.5f}, {2.5f, 0.5f}, glm::vec2(2.0f, 0.5f)},
      {"stops short of the wall", {{3, 0}}, {0.5f, 0.5f}, {2.5f, 0.5f}, std::nullopt},
      {"inside one open cell", {}, {1.2f, 1.2f}, {1.8f, 1.7f}, std::nullopt},
      {"inside one blocked cell", {{1, 1}}, {1.2f, 1.2f}, {1.8f, 1.7f}, std::nullopt},
      {"start cell never stops", {{1, 1}}, {1.5f, 1.5f}, {4.5f, 1.5f}, std::nullopt},
      {"start cell skipped, next one stops", {{1, 1}, {3, 1}}, {1.5f, 1.5f}, {4.5f, 1.5f}, glm::vec2(3.0f, 1.5f)},
      {"zero length in a blocked cell", {{2, 2}}, {2.5f, 2.5f}, {2.5f, 2.5f}, std::nullopt},
      {"leaves the grid", {}, {3.5f, 3.5f}, {9.5f, 3.5f}, std::nullopt},
      {"leaves the grid far away", {}, {3.5f, 3.5f}, {-1e9f, 7e8f}, std::nullopt},
      {"comes from far away", {{0, 2}}, {-5e8f, 2.5f}, {3.5f, 2.5f}, glm::vec2(0.0f, 2.5f)},
      // -0.5 truncates into column 0, which is then the start cell.
      {"start left of the grid falls in column 0", {{0, 0}, {2, 0}}, {-0.5f, 0.5f}, {3.5f, 0.5f},
       glm::vec2(2.0f, 0.5f)},
      {"start well left of the grid", {{0, 0}}, {-1.5f, 0.5f}, {3.5f, 0.5f}, glm::vec2(0.0f, 0.5f)},
      // The line passes corner (0, 2) a hair outside the grid, within the
      // border tolerance: truncation lists cell (0, 2) in the row sweep
      // only, and its left border point counts.
      {"leaves across column 0 just past a corner", {{0, 2}}, {0.9995f, 0.5f}, {-0.5005f, 2.75f},
       glm::vec2(0.0f, 1.99925f)},
      {"not a number", {{1, 0}, {0, 0}}, {std::nanf(""), std::nanf("")}, {1.5f, 0.5f}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WallBlock2D grid;
    grid.Create(6, 6);
    for (auto [x, y] : c.blocked) grid.Set(x, y, true);
    const auto hit = grid.CheckHit(c.p1, c.p2);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (hit) {
      EXPECT_NEAR(hit->hit_pos.x, c.hit->x, 1e-4f);
      EXPECT_NEAR(hit->hit_pos.y, c.hit->y, 1e-4f);
    }
  }
  EXPECT_FALSE(WallBlock2D{}.CheckHit({0.5f, 0.5f}, {3.5f, 0.5f}));
}

// The segment test spelled out from the cell listing: drop the first cell,
// then the first blocked grid cell whose border the line meets.
std::optional<glm::vec2> ByTheListing(const WallBlock2D& grid, glm::vec2 p1, glm::vec2 p2) {
  Cells cells = LIMIT_LINE::ToIntPosList({p1, p2});
  if (cells.empty()) return std::nullopt;
  cells.erase(cells.begin());
  const float dx = p2.x - p1.x, dy = p2.y - p1.y;
  const bool point = p1 == p2, vertical = !point && std::abs(dx) < 0.001f;
  const bool horizontal = !point && !vertical && std::abs(dy) < 0.001f, sloped = !point && !vertical && !horizontal;
  const float a = sloped ? dy / dx : 0.0f, b = sloped ? p1.y - p1.x * a : 0.0f;
  for (auto [cx, cy] : cells) {
    if (!grid.IsInnerPos(cx, cy) || !grid.At(cx, cy)) continue;
    std::optional<glm::vec2> best;
    auto keep = [&](float diff, glm::vec2 p) {
      if (!(-0.001 <= double(diff) && double(diff) < 1.001)) return;
      auto d2 = [&](glm::vec2 q) { return (q.x - p1.x) * (q.x - p1.x) + (q.y - p1.y) * (q.y - p1.y); };
      if (!best || d2(p) < d2(*best)) best = p;
    };
    if (sloped || vertical) {
      for (float y : {float(cy), float(cy) + 1.0f}) {
        const float x = vertical ? p1.x : (y - b) / a;
        keep(x - float(cx), {x, y});
      }
    }
    if (sloped || horizontal) {
      for (float x : {float(cx), float(cx) + 1.0f}) {
        const float y = horizontal ? p1.y : a * x + b;
        keep(y - float(cy), {x, y});
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

// Seeded segments over a random grid, many of them starting in walls or
// outside the grid, several axis-aligned or of zero length.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRule) {
  std::mt19937 rng(99);
  WallBlock2D grid;
  grid.Create(12, 9);
  std::bernoulli_distribution wall(0.35);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) grid.Set(x, y, wall(rng));
  std::uniform_real_distribution<float> ux(-3.0f, 15.0f), uy(-3.0f, 12.0f);
  std::uniform_int_distribution<int> shape(0, 9);
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    glm::vec2 p1(ux(rng), uy(rng)), p2(ux(rng), uy(rng));
    switch (shape(rng)) {
      case 0: p2.x = p1.x; break;
      case 1: p2.y = p1.y; break;
      case 2: p2 = p1; break;
      case 3: p1 = glm::floor(p1) + 0.5f, p2 = glm::floor(p2) + 0.5f; break;  // through cell centres and corners
      default: break;
    }
    const auto got = grid.CheckHit(p1, p2);
    const auto want = ByTheListing(grid, p1, p2);
    ASSERT_EQ(got.has_value(), want.has_value()) << "segment " << i;
    if (!got) continue;
    ++hits;
    EXPECT_FLOAT_EQ(got->hit_pos.x, want->x) << "segment " << i;
    EXPECT_FLOAT_EQ(got->hit_pos.y, want->y) << "segment " << i;
  }
  EXPECT_GT(hits, 1000);
}

// Ends on and just across the edges of the common case (coordinates in
// [1, size)): row and column 0 beside it, and the grid's far edge, where
// truncation and the box clip start to matter.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRuleAtTheEdgesOfTheCommonCase) {
  std::mt19937 rng(7);
  WallBlock2D grid;
  grid.Create(10, 8);
  std::bernoulli_distribution wall(0.3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) grid.Set(x, y, wall(rng));
  auto edges = [](float size) {
    return std::vector<float>{0.0f, std::nextafter(1.0f, 0.0f), 1.0f, std::nextafter(size, 0.0f), size};
  };
  const std::vector<float> xs = edges(10.0f), ys = edges(8.0f);
  std::uniform_real_distribution<float> ux(0.0f, 10.0f), uy(0.0f, 8.0f);
  int checked = 0, hits = 0;
  for (float ex : xs) {
    for (float ey : ys) {
      for (int i = 0; i < 40; ++i) {
        // One end on the edge values, the other anywhere, both ways round.
        glm::vec2 p1(ex, ey), p2(ux(rng), uy(rng));
        if (i % 2) std::swap(p1, p2);
        const auto got = grid.CheckHit(p1, p2);
        const auto want = ByTheListing(grid, p1, p2);
        ASSERT_EQ(got.has_value(), want.has_value()) << p1.x << "," << p1.y << " -> " << p2.x << "," << p2.y;
        ++checked;
        if (!got) continue;
        ++hits;
        EXPECT_FLOAT_EQ(got->hit_pos.x, want->x) << p1.x << "," << p1.y << " -> " << p2.x << "," << p2.y;
        EXPECT_FLOAT_EQ(got->hit_pos.y, want->y) << p1.x << "," << p1.y << " -> " << p2.x << "," << p2.y;
      }
    }
  }
  EXPECT_EQ(checked, 1000);
  EXPECT_GT(hits, 300);
}

// Where the one-sweep walk could go wrong: lines through or within
// rounding of grid corners (end points on corners, or nudged off them by a
// few ulps up to a thousandth), at slopes from nearly flat to nearly upright,
// over a grid big enough for large coordinates, starting in walls or not,
// some in row 0 or column 0 where truncation differs from flooring.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRuleThroughCorners) {
  std::mt19937 rng(4242);
  WallBlock2D grid;
  grid.Create(90, 70);
  std::bernoulli_distribution wall(0.3);
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) grid.Set(x, y, wall(rng));
  std::uniform_int_distribution<int> cx(0, 89), cy(0, 69), step(-12, 12), pick(0, 5);
  const float nudges[] = {0.0f, 1e-7f, -1e-7f, 1e-6f, -1e-6f, 3e-5f, -3e-5f, 1e-3f, -1e-3f};
  std::uniform_int_distribution<size_t> nudge(0, std::size(nudges) - 1);
  int hits = 0, corner_hits = 0;
  for (int i = 0; i < 20000; ++i) {
    glm::vec2 p1(float(cx(rng)), float(cy(rng)));
    glm::vec2 p2 = p1 + glm::vec2(float(step(rng)), float(step(rng)));
    switch (pick(rng)) {
      case 0: p2 = p1 + glm::vec2(float(step(rng) * 7), float(step(rng))); break;  // flat
      case 1: p2 = p1 + glm::vec2(float(step(rng)), float(step(rng) * 9)); break;  // steep
      case 2: p1 += glm::vec2(0.5f, 0.5f), p2 += glm::vec2(0.5f, 0.5f); break;      // centre to centre
      default: break;                                                                 // corner to corner
    }
    p1 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
    p2 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
    const auto got = grid.CheckHit(p1, p2);
    const auto want = ByTheListing(grid, p1, p2);
    ASSERT_EQ(got.has_value(), want.has_value()) << "segment " << i << " (" << p1.x << "," << p1.y << ")->(" << p2.x
                                                 << "," << p2.y << ")";
    if (!got) continue;
    ++hits;
    const glm::vec2 h = got->hit_pos;
    corner_hits += std::abs(h.x - std::round(h.x)) < 1e-3f && std::abs(h.y - std::round(h.y)) < 1e-3f;
    ASSERT_FLOAT_EQ(h.x, want->x) << "segment " << i;
    ASSERT_FLOAT_EQ(h.y, want->y) << "segment " << i;
  }
  EXPECT_GT(hits, 8000);
  EXPECT_GT(corner_hits, 1000);  // the corners were really met
}

// Each walk's own ground, many times over: slopes around the switch between
// the column walk and the row walk (8), steep and nearly upright lines,
// shallow and nearly flat ones, each short or long, from corners or cell
// centres or anywhere, nudged by a few ulps up to a thousandth, over a grid
// dense enough that most segments stop within a few cells and sparse
// enough that some run far. Some start by row 0 or column 0 and run along
// or out across it, where truncation makes the sweeps differ.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRuleOnEverySlope) {
  std::mt19937 rng(777);
  WallBlock2D grid;
  grid.Create(120, 100);
  std::bernoulli_distribution wall(0.12);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) grid.Set(x, y, wall(rng));
  const float slopes[] = {7.9f, 8.0f, 8.1f, 12.0f, 40.0f, 300.0f, 1.0f, 0.5f, 0.05f, 0.002f};
  const float lengths[] = {1.5f, 6.0f, 40.0f};
  const float nudges[] = {0.0f, 1e-7f, -1e-7f, 2e-6f, -2e-6f, 1e-3f, -1e-3f};
  std::uniform_int_distribution<int> cx(1, 118), cy(1, 98), start_kind(0, 2);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::uniform_int_distribution<size_t> nudge(0, std::size(nudges) - 1);
  int hits = 0;
  for (int i = 0; i < 60000; ++i) {
    const float slope = slopes[i % std::size(slopes)], len = lengths[(i / 10) % std::size(lengths)];
    glm::vec2 p1(float(cx(rng)), float(cy(rng)));
    switch (start_kind(rng)) {
      case 0: break;  // a corner
      case 1: p1 += glm::vec2(0.5f, 0.5f); break;
      default: p1 += glm::vec2(unit(rng), unit(rng)); break;
    }
    if (i % 5 == 0) p1.x = (p1.x - std::floor(p1.x)) + float(i % 3);
    if (i % 7 == 0) p1.y = (p1.y - std::floor(p1.y)) + float(i % 2);
    // Steep slopes run mostly along y, flat ones along x; signs vary.
    const float ux = 1.0f / std::sqrt(1.0f + slope * slope), uy = slope * ux;
    const glm::vec2 dir((i & 1 ? -1.0f : 1.0f) * ux, (i & 2 ? -1.0f : 1.0f) * uy);
    glm::vec2 p2 = p1 + dir * len;
    p1 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
    p2 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
    const auto got = grid.CheckHit(p1, p2);
    const auto want = ByTheListing(grid, p1, p2);
    ASSERT_EQ(got.has_value(), want.has_value()) << "segment " << i << " (" << p1.x << "," << p1.y << ")->(" << p2.x
                                                 << "," << p2.y << ")";
    if (!got) continue;
    ++hits;
    ASSERT_FLOAT_EQ(got->hit_pos.x, want->x) << "segment " << i;
    ASSERT_FLOAT_EQ(got->hit_pos.y, want->y) << "segment " << i;
  }
  EXPECT_GT(hits, 20000);
}

// The walk stops at the first blocked cell it meets and looks at the cells
// around a grid corner only where the line passes one within rounding, so
// this throws the corner cases at it in bulk: segments from and to grid
// corners, nudged by 0 to a few ulps, cell centres and anywhere, short and
// long, at slopes spread over the whole circle and at the awkward ones
// (1, 8 and their reciprocals, nearly flat, nearly upright), over grids from
// sparse to dense, some starting beyond the grid's far edges and walking
// in. Every answer must be the listing rule's to the bit.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRuleInBulk) {
  std::mt19937 rng(0xc0ffee);
  const float densities[] = {0.05f, 0.2f, 0.45f};
  const float slopes[] = {1.0f, -1.0f, 8.0f, 0.125f, -8.0f, 2.0f, 0.5f, 1e-4f, 1e4f, 3.0f};
  const float lengths[] = {0.6f, 1.5f, 3.0f, 9.0f, 30.0f};
  const float nudges[] = {0.0f, 0.0f, 6e-8f, -6e-8f, 2.5e-7f, -2.5e-7f, 4e-6f, -4e-6f};
  std::uniform_int_distribution<size_t> nudge(0, std::size(nudges) - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), angle(0.0f, 6.2831853f);
  int hits = 0, corner_hits = 0, total = 0;
  for (float density : densities) {
    WallBlock2D grid;
    grid.Create(40, 33);
    std::bernoulli_distribution wall(density);
    for (int y = 0; y < 33; ++y)
      for (int x = 0; x < 40; ++x) grid.Set(x, y, wall(rng));
    std::uniform_int_distribution<int> cx(0, 45), cy(0, 38), kind(0, 5);
    for (int i = 0; i < 70000; ++i, ++total) {
      glm::vec2 p1(float(cx(rng)), float(cy(rng)));  // some beyond the far edges
      switch (kind(rng)) {
        case 0: p1 += glm::vec2(0.5f, 0.5f); break;
        case 1: p1 += glm::vec2(unit(rng), unit(rng)); break;
        default: break;  // a corner
      }
      const float len = lengths[i % std::size(lengths)];
      glm::vec2 dir;
      if (i % 3 == 0) {
        const float t = angle(rng);
        dir = {std::cos(t), std::sin(t)};
      } else {
        const float slope = slopes[(i / 5) % std::size(slopes)];
        dir = glm::vec2(1.0f, slope) / std::sqrt(1.0f + slope * slope);
        if (i & 1) dir = -dir;
      }
      glm::vec2 p2 = p1 + dir * len;
      if (i % 4 == 1) p2 = glm::floor(p2 + 0.5f);  // to a corner
      p1 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
      p2 += glm::vec2(nudges[nudge(rng)], nudges[nudge(rng)]);
      const auto got = grid.CheckHit(p1, p2);
      const auto want = ByTheListing(grid, p1, p2);
      ASSERT_EQ(got.has_value(), want.has_value())
          << "density " << density << " segment " << i << " (" << p1.x << "," << p1.y << ")->(" << p2.x << ","
          << p2.y << ")";
      if (!got) continue;
      ++hits;
      const glm::vec2 h = got->hit_pos;
      corner_hits += std::abs(h.x - std::round(h.x)) < 1e-3f && std::abs(h.y - std::round(h.y)) < 1e-3f;
      ASSERT_EQ(h.x, want->x) << "density " << density << " segment " << i;
      ASSERT_EQ(h.y, want->y) << "density " << density << " segment " << i;
    }
  }
  EXPECT_GT(hits, total / 3);
  EXPECT_GT(corner_hits, total / 20);  // the corners were really met
}

// A line that enters the blocked cell through the side it was walked in
// by takes its entry point as the answer without weighing the cell's other
// borders, when the entry lies well inside that side. So: lines into a
// wall column (and, mirrored, a wall row) at every depth along its side,
// from the corners through the depths where the border tolerance lets a
// crossing of the next border compete and where that shortcut starts and
// stops, nudged by ulps, at slopes from flat to past the switch to the row
// walk, from starts just before the side to a few cells off. Small
// coordinates keep the corner band narrow, below the depths tried.
TEST(WallBlock2DTest, CheckHitFollowsTheListingRuleForEveryEntryDepth) {
  WallBlock2D columns, rows;
  columns.Create(12, 12);
  rows.Create(12, 12);
  for (int i = 0; i < 12; ++i) columns.Set(4, i, true), rows.Set(i, 4, true);
  const float depths[] = {0.0f, 0.001f, 0.002f, 0.005f, 0.01f, 0.049f, 0.05f, 0.051f,
                          0.5f, 0.949f, 0.95f, 0.951f, 0.99f, 0.998f, 0.999f};
  const float slopes[] = {0.0005f, 0.05f, -0.7f, 3.0f, -7.9f, 8.1f, -40.0f};
  const float runs[] = {1e-6f, 0.02f, 0.6f, 2.5f};
  int checked = 0, hits = 0;
  for (float depth : depths) {
    for (float nudge : {0.0f, 1.0f, -1.0f}) {
      const float into = nudge == 0.0f ? depth : std::nextafter(depth, nudge);
      for (float slope : slopes) {
        for (float run : runs) {
          // Through (4, 5 + into) on the column grid going right; mirrored
          // across the diagonal for the row grid.
          const glm::vec2 dir = glm::vec2(1.0f, slope) / std::sqrt(1.0f + slope * slope);
          const glm::vec2 entry(4.0f, 5.0f + into), p1 = entry - run * dir, p2 = entry + 0.9f * dir;
          for (const auto& [grid, a, b] : {std::tuple{&columns, p1, p2},
                                           std::tuple{&rows, glm::vec2(p1.y, p1.x), glm::vec2(p2.y, p2.x)}}) {
            const auto got = grid->CheckHit(a, b);
            const auto want = ByTheListing(*grid, a, b);
            ASSERT_EQ(got.has_value(), want.has_value()) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
            ++checked;
            if (!got) continue;
            ++hits;
            ASSERT_EQ(got->hit_pos.x, want->x) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
            ASSERT_EQ(got->hit_pos.y, want->y) << a.x << "," << a.y << " -> " << b.x << "," << b.y;
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 2520);
  EXPECT_GT(hits, 2000);
}

// The walk reads its own byte copy of the flags. A flag list rebuilt in
// place at a new size (not through Create) is picked up at the next query,
// and one whose size does not fit the grid answers none rather than
// reading past it.
TEST(WallBlock2DTest, FlagsRebuiltInPlaceAreSeen) {
  WallBlock2D grid;
  grid.Create(6, 2);
  grid.Set(3, 0, true);
  ASSERT_TRUE(grid.CheckHit({0.5f, 0.5f}, {5.5f, 0.5f}));
  grid.width = 7;
  grid.block_list.assign(14, false);
  grid.block_list[2] = true;
  EXPECT_TRUE(grid.At(2, 0));
  EXPECT_FALSE(grid.At(3, 0));
  const auto hit = grid.CheckHit({0.5f, 0.5f}, {6.5f, 0.5f});
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->hit_pos.x, 2.0f);
  grid.block_list.assign(5, true);
  EXPECT_FALSE(grid.CheckHit({0.5f, 0.5f}, {5.5f, 0.5f}));
}

// The walk's copies of the flags follow the grid's size too: a grid given
// new sides over a list of the same length, rebuilt in place, is read with
// the new sides by the row and the column walk alike.
TEST(WallBlock2DTest, NewSidesOverAListOfTheSameLengthAreSeen) {
  WallBlock2D grid;
  grid.Create(6, 4);
  ASSERT_FALSE(grid.CheckHit({1.5f, 1.2f}, {2.6f, 4.5f}));
  grid.width = 4;
  grid.hidth = 6;
  grid.block_list.assign(24, false);
  grid.block_list[2 + 3 * 4] = true;  // cell (2, 3)
  for (const auto& [p1, p2] : {std::pair{glm::vec2(1.5f, 1.2f), glm::vec2(2.6f, 4.5f)},     // slope 3
                               std::pair{glm::vec2(2.4f, 1.1f), glm::vec2(2.55f, 5.5f)}}) {  // steep
    const auto got = grid.CheckHit(p1, p2);
    const auto want = ByTheListing(grid, p1, p2);
    ASSERT_TRUE(got) << p1.x << "," << p1.y;
    ASSERT_TRUE(want);
    EXPECT_EQ(got->hit_pos, *want);
  }
}

// Distance along p1->p2 to the first blocked cell the segment enters, by a
// plain cell-by-cell walk; none when it never enters one.
std::optional<float> WalkDistance(const WallBlock2D& grid, glm::vec2 p1, glm::vec2 p2) {
  const glm::vec2 d = p2 - p1;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len == 0.0f) return std::nullopt;
  int cx = static_cast<int>(std::floor(p1.x)), cy = static_cast<int>(std::floor(p1.y));
  const int step_x = d.x > 0 ? 1 : -1, step_y = d.y > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  const float dt_x = d.x != 0 ? std::abs(1.0f / d.x) : inf, dt_y = d.y != 0 ? std::abs(1.0f / d.y) : inf;
  float t_x = d.x != 0 ? ((step_x > 0 ? cx + 1 - p1.x : p1.x - cx) * dt_x) : inf;
  float t_y = d.y != 0 ? ((step_y > 0 ? cy + 1 - p1.y : p1.y - cy) * dt_y) : inf;
  while (true) {
    float t = 0;
    if (t_x < t_y) {
      t = t_x, cx += step_x, t_x += dt_x;
    } else {
      t = t_y, cy += step_y, t_y += dt_y;
    }
    if (t > 1.0f) return std::nullopt;
    if (grid.IsInnerPos(cx, cy) && grid.At(cx, cy)) return t * len;
  }
}

// On a seeded random grid, the listing walk agrees with a plain cell walk
// wherever the segment does not pass near a cell corner (where the listing
// also counts cells touched only at the corner).
TEST(WallBlock2DTest, AgreesWithAPlainWalkOnRandomSegments) {
  std::mt19937 rng(20240517);
  WallBlock2D grid;
  grid.Create(15, 25);
  std::bernoulli_distribution wall(0.25);
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 15; ++x) grid.Set(x, y, wall(rng));
  std::uniform_real_distribution<float> ux(0.0f, 15.0f), uy(0.0f, 25.0f);
  int hits = 0, compared = 0, corners = 0;
  for (int i = 0; i < 3000; ++i) {
    const glm::vec2 p1(ux(rng), uy(rng)), p2(ux(rng), uy(rng));
    if (grid.At(static_cast<int>(p1.x), static_cast<int>(p1.y))) continue;
    const auto got = grid.CheckHit(p1, p2);
    const auto want = WalkDistance(grid, p1, p2);
    std::optional<float> dist;
    if (got) dist = std::sqrt((got->hit_pos.x - p1.x) * (got->hit_pos.x - p1.x) +
                              (got->hit_pos.y - p1.y) * (got->hit_pos.y - p1.y));
    const bool same = got.has_value() == want.has_value() && (!got || std::abs(*dist - *want) < 1e-3f);
    if (!same) {
      // Only a corner touch may stop the listing walk where the plain one goes on.
      ASSERT_TRUE(got) << "segment " << i << " missed a wall";
      if (want) {
        EXPECT_LT(*dist, *want) << "segment " << i << " went past a wall";
      }
      const glm::vec2 h = got->hit_pos;
      EXPECT_TRUE(std::abs(h.x - std::round(h.x)) < 2e-3f && std::abs(h.y - std::round(h.y)) < 2e-3f)
          << "segment " << i << ": " << *dist << " vs " << (want ? *want : -1.0f);
      ++corners;
    }
    hits += got.has_value();
    ++compared;
  }
  EXPECT_GT(hits, compared / 2);
  EXPECT_LT(corners, 10);
}

}  // namespace
}  // namespace heist
