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

// The cell listing of a segment: a column sweep (each column of the box
// takes the cells between the line's heights at its two sides) and a row
// sweep (each row the cells between the line's x at its two sides), every
// range kept inside the box spanned by the start and end cells.
struct WallBlock2D::Walk {
  struct Box {
    int32_t xmin = 0, xmax = -1, ymin = 0, ymax = -1;
    bool empty() const { return xmin > xmax || ymin > ymax; }
    bool Holds(int32_t x, int32_t y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
    Box Clip(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
      return {std::max(xmin, x0), std::min(xmax, x1), std::max(ymin, y0), std::min(ymax, y1)};
    }
  };
  struct Span {
    int32_t lo = 0, hi = -1;
    bool Holds(int32_t v) const { return lo <= v && v <= hi; }
  };

  static Box BoxOf(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    return {std::min(sx, ex), std::max(sx, ex), std::min(sy, ey), std::max(sy, ey)};
  }

  static Span ColumnSpan(const LineParam& line, int32_t x, const Box& box) {
    float ya = 0.0f, yb = 0.0f;
    if (line.linetype == LineParam::LINETYPE::T_OTHER) {
      ya = line.a * static_cast<float>(x) + line.b;
      yb = line.a * static_cast<float>(x + 1) + line.b;
    } else if (line.linetype == LineParam::LINETYPE::T_HORIZON) {
      ya = yb = line.p1.y;
    }
    const int32_t ia = LIMIT_LINE::P2B(ya), ib = LIMIT_LINE::P2B(yb);
    return {std::max(std::min(ia, ib), box.ymin), std::min(std::max(ia, ib), box.ymax)};
  }

  static Span RowSpan(const LineParam& line, int32_t y, const Box& box) {
    float xa = 0.0f, xb = 0.0f;
    if (line.linetype == LineParam::LINETYPE::T_OTHER) {
      xa = (static_cast<float>(y) - line.b) / line.a;
      xb = (static_cast<float>(y + 1) - line.b) / line.a;
    } else if (line.linetype == LineParam::LINETYPE::T_VERTICAL) {
      xa = xb = line.p1.x;
    }
    const int32_t ia = LIMIT_LINE::P2B(xa), ib = LIMIT_LINE::P2B(xb);
    return {std::max(std::min(ia, ib), box.xmin), std::min(std::max(ia, ib), box.xmax)};
  }

  // Every listed cell, unsorted and with repeats.
  template <typename Fn>
  static void Sweep(const LineParam& line, const Box& box, Fn&& fn) {
    for (int32_t x = box.xmin; x <= box.xmax; ++x) {
      const Span span = ColumnSpan(line, x, box);
      for (int32_t y = span.lo; y <= span.hi; ++y) fn(x, y);
    }
    for (int32_t y = box.ymin; y <= box.ymax; ++y) {
      const Span span = RowSpan(line, y, box);
      for (int32_t x = span.lo; x <= span.hi; ++x) fn(x, y);
    }
  }

  // Whether the start cell is listed; it then comes first (distance 0).
  static bool StartListed(const LineParam& line, const Box& box, int32_t sx, int32_t sy) {
    return box.Holds(sx, sy) && (ColumnSpan(line, sx, box).Holds(sy) || RowSpan(line, sy, box).Holds(sx));
  }

  // The first blocked cell after the start cell in listing order. The start
  // cell lies on a corner of the box, so both sweeps run outward from it and
  // stop once no nearer cell can follow; this visits about as many cells as
  // a plain grid walk. Only for a listed start cell.
  static std::optional<Cell> NearestBlocked(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx,
                                            int32_t sy, int32_t step_x, int32_t step_y) {
    std::optional<Cell> best;
    auto beaten = [&](int64_t d2) { return best && d2 > best->dist2; };
    auto consider = [&](int32_t x, int32_t y, int64_t d2) {
      if ((x == sx && y == sy) || !grid.Blocked(x, y)) return;
      const Cell c{d2, x, y};
      if (!best || c < *best) best = c;
    };
    // Walks the span outward from `from` (the start's row or column).
    auto outward = [&](Span span, int32_t from, int32_t step, auto&& visit) {
      if (step > 0) {
        for (int32_t v = span.lo; v <= span.hi; ++v)
          if (!visit(v, int64_t{v} - from)) return;
      } else {
        for (int32_t v = span.hi; v >= span.lo; --v)
          if (!visit(v, int64_t{v} - from)) return;
      }
    };
    for (int32_t x = sx; box.xmin <= x && x <= box.xmax; x += step_x) {
      const int64_t dx = int64_t{x} - sx;
      if (beaten(dx * dx)) break;
      outward(ColumnSpan(line, x, box), sy, step_y, [&](int32_t y, int64_t dy) {
        if (beaten(dx * dx + dy * dy)) return false;
        consider(x, y, dx * dx + dy * dy);
        return true;
      });
    }
    for (int32_t y = sy; box.ymin <= y && y <= box.ymax; y += step_y) {
      const int64_t dy = int64_t{y} - sy;
      if (beaten(dy * dy)) break;
      outward(RowSpan(line, y, box), sx, step_x, [&](int32_t x, int64_t dx) {
        if (beaten(dx * dx + dy * dy)) return false;
        consider(x, y, dx * dx + dy * dy);
        return true;
      });
    }
    return best;
  }

  // The point where the whole line meets the cell's border nearest to p1.
  static std::optional<HIT_RESULT> BorderPoint(const LineParam& line, const Cell& cell) {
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
};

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
  const Walk::Box box = Walk::BoxOf(sx, sy, P2B(src_line.p2.x), P2B(src_line.p2.y))
                            .Clip(sx - kListSpan, sx + kListSpan, sy - kListSpan, sy + kListSpan);
  std::vector<Cell> cells;
  Walk::Sweep(line, box, [&](int32_t x, int32_t y) { cells.push_back({Dist2(x, y, sx, sy), x, y}); });
  // The sweeps evaluate the line at cell borders; for a start exactly on a
  // corner that can round into the neighbour and leave the start cell out.
  cells.push_back({0, sx, sy});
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

bool WallBlock2D::At(int ix, int iy) const { return !IsInnerPos(ix, iy) || Blocked(ix, iy); }

void WallBlock2D::Set(int ix, int iy, bool b) {
  if (!IsInnerPos(ix, iy)) return;
  block_list[static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width)] = b;
}

std::optional<WallBlock2D::HIT_RESULT> WallBlock2D::CheckHit(glm::vec2 p1, glm::vec2 p2) const {
  if (width <= 0 || hidth <= 0) return std::nullopt;
  const int32_t sx = LIMIT_LINE::P2B(p1.x), sy = LIMIT_LINE::P2B(p1.y);
  const int32_t ex = LIMIT_LINE::P2B(p2.x), ey = LIMIT_LINE::P2B(p2.y);
  const LineParam line = LineParam::create(p1.x, p1.y, p2.x, p2.y);
  const Walk::Box box =
      Walk::BoxOf(sx, sy, ex, ey).Clip(-kGridPad, width - 1 + kGridPad, -kGridPad, hidth - 1 + kGridPad);
  if (box.empty()) return std::nullopt;

  if (Walk::StartListed(line, box, sx, sy)) {
    const auto cell = Walk::NearestBlocked(*this, line, box, sx, sy, ex >= sx ? 1 : -1, ey >= sy ? 1 : -1);
    if (!cell) return std::nullopt;
    if (auto hit = Walk::BorderPoint(line, *cell)) return hit;
    // A listed cell the line misses by more than the tolerance: rare, and
    // the full walk below goes on to the next one.
  }

  // The full walk: every blocked cell in listing order except the start
  // cell, whether blocked or not. The start cell is dropped by its own
  // coordinates, not as the nearest cell the sweeps listed: a start on a
  // corner can round out of the sweeps, and the nearest listed cell would
  // then be a neighbour the segment really crosses.
  const Cell first{0, sx, sy};
  scratch_.clear();
  Walk::Sweep(line, box, [&](int32_t x, int32_t y) {
    if (Blocked(x, y)) scratch_.push_back({Dist2(x, y, sx, sy), x, y});
  });
  // Nearest first; the first one tried nearly always has a border point, so
  // picking minima beats sorting.
  while (true) {
    const Cell* next = nullptr;
    for (const Cell& c : scratch_)
      if (!(c == first) && (!next || c < *next)) next = &c;
    if (!next) return std::nullopt;
    const Cell cell = *next;
    if (auto hit = Walk::BorderPoint(line, cell)) return hit;
    std::erase(scratch_, cell);
  }
}

}  // namespace heist
