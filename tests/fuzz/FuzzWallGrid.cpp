// The wall grid's segment queries: a grid of up to 64 x 64 cells from the
// first bytes, then segments whose coordinates are any float, wild values
// included.
#include "FuzzSupport.h"
#include "game/collision/WallBlock2D.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  fuzz::QuietLog();
  FuzzedDataProvider in(data, size);
  WallBlock2D grid;
  const int w = in.ConsumeIntegralInRange(0, 64), h = in.ConsumeIntegralInRange(0, 64);
  grid.Create(w, h);
  for (int iy = 0; iy < h; ++iy)
    for (int ix = 0; ix < w; ++ix) grid.Set(ix, iy, in.ConsumeBool());
  for (int q = 0; q < 16 && in.remaining_bytes() > 0; ++q) {
    // Mostly coordinates near the grid, sometimes any bit pattern.
    auto coord = [&] {
      return in.ConsumeBool() ? in.ConsumeFloatingPoint<float>()
                              : in.ConsumeFloatingPointInRange<float>(-4.0f, 68.0f);
    };
    glm::vec2 p1{coord(), coord()}, p2{coord(), coord()};
    auto hit = grid.CheckHit(p1, p2);
    if (hit && std::isfinite(p1.x) && std::isfinite(p1.y) && std::isfinite(p2.x) && std::isfinite(p2.y)) {
      // The hit is where the whole line meets a border of a cell between the
      // start and end cells; cells are numbered toward zero, so cell k spans
      // up to one unit either side of k.
      using L = WallBlock2D::LIMIT_LINE;
      const float slack = 1e-3f * (1.0f + std::fabs(p1.x) + std::fabs(p1.y) + std::fabs(p2.x) + std::fabs(p2.y));
      const float x0 = static_cast<float>(std::min(L::P2B(p1.x), L::P2B(p2.x))) - 1.0f - slack;
      const float x1 = static_cast<float>(std::max(L::P2B(p1.x), L::P2B(p2.x))) + 2.0f + slack;
      const float y0 = static_cast<float>(std::min(L::P2B(p1.y), L::P2B(p2.y))) - 1.0f - slack;
      const float y1 = static_cast<float>(std::max(L::P2B(p1.y), L::P2B(p2.y))) + 2.0f + slack;
      fuzz::Require(hit->hit_pos.x >= x0 && hit->hit_pos.x <= x1 && hit->hit_pos.y >= y0 && hit->hit_pos.y <= y1,
                    "a hit lies in the cells between the segment's ends");
    }
    WallBlock2D::LIMIT_LINE line{p1, p2};
    // The cell list is meant for sight lines; a long one is only slow.
    if (!(line.Length() < 256.0f)) continue;
    auto cells = WallBlock2D::LIMIT_LINE::ToIntPosList(line);
    std::set<std::array<int, 2>> once(cells.begin(), cells.end());
    fuzz::Require(once.size() == cells.size(), "each cell of a segment is listed once");
    // Cells are numbered toward zero, so below zero the start cell's number
    // and the swept squares differ by design: only the grid's side is checked.
    if (!cells.empty() && p1.x >= 0.0f && p1.y >= 0.0f)
      fuzz::Require(cells[0] == (std::array<int, 2>{WallBlock2D::LIMIT_LINE::P2B(p1.x), WallBlock2D::LIMIT_LINE::P2B(p1.y)}),
                    "the start cell comes first");
  }
  return 0;
}
