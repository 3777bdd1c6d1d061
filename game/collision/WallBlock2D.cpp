#include "game/collision/WallBlock2D.h"

#include "game/collision/LineParam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace heist {

namespace {

constexpr int32_t kCoordLimit = 1 << 30;
// Cells further than this outside the grid are never walked: they cannot
// hit, and the ring that remains still holds the cell a far start drops.
constexpr int32_t kGridPad = 64;
constexpr int32_t kListSpan = 1 << 16;

struct CellBox {
  int32_t xmin = 0, xmax = -1, ymin = 0, ymax = -1;
  bool empty() const { return xmin > xmax || ymin > ymax; }
  CellBox Clip(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
    return {std::max(xmin, x0), std::min(xmax, x1), std::max(ymin, y0), std::min(ymax, y1)};
  }
};

CellBox BoxOf(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  return {std::min(sx, ex), std::max(sx, ex), std::min(sy, ey), std::max(sy, ey)};
}

// Both sweeps of the cell listing: every column of the box takes the cells
// between the line's heights at its two sides, every row the cells between
// the line's x at its two sides, each range kept inside the box. Cells come
// out unsorted and may repeat.
template <typename Fn>
void SweepCells(const LineParam& line, const CellBox& box, Fn&& fn) {
  using LT = LineParam::LINETYPE;
  const auto p2b = &WallBlock2D::LIMIT_LINE::P2B;
  for (int32_t x = box.xmin; x <= box.xmax; ++x) {
    float ya = 0.0f, yb = 0.0f;
    if (line.linetype == LT::T_OTHER) {
      ya = line.a * static_cast<float>(x) + line.b;
      yb = line.a * static_cast<float>(x + 1) + line.b;
    } else if (line.linetype == LT::T_HORIZON) {
      ya = yb = line.p1.y;
    }
    const int32_t ia = p2b(ya), ib = p2b(yb);
    const int32_t lo = std::max(std::min(ia, ib), box.ymin), hi = std::min(std::max(ia, ib), box.ymax);
    for (int32_t y = lo; y <= hi; ++y) fn(x, y);
  }
  for (int32_t y = box.ymin; y <= box.ymax; ++y) {
    float xa = 0.0f, xb = 0.0f;
    if (line.linetype == LT::T_OTHER) {
      xa = (static_cast<float>(y) - line.b) / line.a;
      xb = (static_cast<float>(y + 1) - line.b) / line.a;
    } else if (line.linetype == LT::T_VERTICAL) {
      xa = xb = line.p1.x;
    }
    const int32_t ia = p2b(xa), ib = p2b(xb);
    const int32_t lo = std::max(std::min(ia, ib), box.xmin), hi = std::min(std::max(ia, ib), box.xmax);
    for (int32_t x = lo; x <= hi; ++x) fn(x, y);
  }
}

int64_t Dist2(int32_t x, int32_t y, int32_t sx, int32_t sy) {
  const int64_t dx = int64_t{x} - sx, dy = int64_t{y} - sy;
  return dx * dx + dy * dy;
}

// The border tolerance is applied to single-precision differences compared
// against double constants, as the grid walk has always done.
bool OnBorderSpan(float diff) {
  const double d = diff;
  return -0.001 <= d && d < 1.001;
}

}  // namespace

float WallBlock2D::LIMIT_LINE::Length() const {
  const glm::vec2 d = p2 - p1;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

int32_t WallBlock2D::LIMIT_LINE::P2B(float p) {
  if (std::isnan(p)) return 0;
  if (p >= static_cast<float>(kCoordLimit)) return kCoordLimit;
  if (p <= -static_cast<float>(kCoordLimit)) return -kCoordLimit;
  return static_cast<int32_t>(p);
}

std::vector<std::array<int, 2>> WallBlock2D::LIMIT_LINE::ToIntPosList(const LIMIT_LINE& src_line) {
  const int32_t sx = P2B(src_line.p1.x), sy = P2B(src_line.p1.y);
  const LineParam line = LineParam::create(src_line.p1.x, src_line.p1.y, src_line.p2.x, src_line.p2.y);
  const CellBox box = BoxOf(sx, sy, P2B(src_line.p2.x), P2B(src_line.p2.y))
                          .Clip(sx - kListSpan, sx + kListSpan, sy - kListSpan, sy + kListSpan);
  std::vector<Cell> cells;
  SweepCells(line, box, [&](int32_t x, int32_t y) { cells.push_back({Dist2(x, y, sx, sy), x, y}); });
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  std::vector<std::array<int, 2>> out;
  out.reserve(cells.size());
  for (const Cell& c : cells) out.push_back({c.x, c.y});
  return out;
}

bool WallBlock2D::Cell::operator<(const Cell& o) const {
  return std::tie(dist2, y, x) < std::tie(o.dist2, o.y, o.x);
}

void WallBlock2D::Create(int _width, int _hidth) {
  width = std::max(_width, 0);
  hidth = std::max(_hidth, 0);
  block_list.assign(static_cast<size_t>(width) * static_cast<size_t>(hidth), false);
  // Both sweeps of one segment list at most two cells per column and row of
  // the walked area, so queries never grow this.
  scratch_.clear();
  scratch_.reserve(2 * static_cast<size_t>(width + hidth + 4 * kGridPad) + 4);
}

void WallBlock2D::Clear() {
  width = 0;
  hidth = 0;
  block_list.clear();
}

bool WallBlock2D::At(int ix, int iy) const {
  if (!IsInnerPos(ix, iy)) return true;
  return block_list[static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width)];
}

void WallBlock2D::Set(int ix, int iy, bool b) {
  if (!IsInnerPos(ix, iy)) return;
  block_list[static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width)] = b;
}

std::optional<WallBlock2D::HIT_RESULT> WallBlock2D::CheckHit(glm::vec2 p1, glm::vec2 p2) const {
  if (width <= 0 || hidth <= 0) return std::nullopt;
  const int32_t sx = LIMIT_LINE::P2B(p1.x), sy = LIMIT_LINE::P2B(p1.y);
  const LineParam line = LineParam::create(p1.x, p1.y, p2.x, p2.y);
  const CellBox box = BoxOf(sx, sy, LIMIT_LINE::P2B(p2.x), LIMIT_LINE::P2B(p2.y))
                          .Clip(-kGridPad, width - 1 + kGridPad, -kGridPad, hidth - 1 + kGridPad);
  if (box.empty()) return std::nullopt;

  // Only blocked cells are kept for ordering; the listing's first cell (the
  // start cell whenever the listing holds it) is tracked on the side, since
  // it is dropped whether blocked or not.
  Cell first;
  bool listed = false;
  scratch_.clear();
  SweepCells(line, box, [&](int32_t x, int32_t y) {
    const Cell c{Dist2(x, y, sx, sy), x, y};
    if (!listed || c < first) first = c;
    listed = true;
    if (IsInnerPos(x, y) && block_list[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)])
      scratch_.push_back(c);
  });
  if (!listed) return std::nullopt;

  std::sort(scratch_.begin(), scratch_.end());
  for (size_t i = 0; i < scratch_.size(); ++i) {
    const Cell& c = scratch_[i];
    if ((i > 0 && c == scratch_[i - 1]) || c == first) continue;
    if (auto hit = FirstBorderPoint(line, c)) return hit;
  }
  return std::nullopt;
}

std::optional<WallBlock2D::HIT_RESULT> WallBlock2D::FirstBorderPoint(const LineParam& line, const Cell& cell) const {
  using LT = LineParam::LINETYPE;
  std::optional<HIT_RESULT> best;
  float best_d2 = std::numeric_limits<float>::infinity();
  auto keep = [&](glm::vec2 p) {
    const glm::vec2 d = p - line.p1;
    const float d2 = d.x * d.x + d.y * d.y;
    if (!best || d2 < best_d2) {
      best = HIT_RESULT{p};
      best_d2 = d2;
    }
  };
  const float cx = static_cast<float>(cell.x), cy = static_cast<float>(cell.y);
  if (line.linetype == LT::T_OTHER || line.linetype == LT::T_VERTICAL) {
    for (float y : {cy, cy + 1.0f}) {
      const float x = line.CalcX(y);
      if (OnBorderSpan(x - cx)) keep({x, y});
    }
  }
  if (line.linetype == LT::T_OTHER || line.linetype == LT::T_HORIZON) {
    for (float x : {cx, cx + 1.0f}) {
      const float y = line.CalcY(x);
      if (OnBorderSpan(y - cy)) keep({x, y});
    }
  }
  return best;
}

}  // namespace heist
