#include "game/collision/WallBlock2D.h"

#include "game/collision/LineParam.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace heist {

namespace {

constexpr int32_t kCoordLimit = 1 << 30;
// Cells further than this outside the grid are never walked: they cannot
// hit, and the ring that remains still holds the cell a far start drops.
constexpr int32_t kGridPad = 64;
constexpr int32_t kListSpan = 1 << 16;
// Half-width of the band around a grid corner, relative to the size of the
// numbers the line is evaluated with, inside which the two sweeps may
// disagree about the cells beside the corner (rounding is ~1e-7 of them).
constexpr float kCornerBand = 2e-5f;
// Up to this slope the column sweep leads: it evaluates no division per
// step, and its corner band stays narrow.
constexpr float kSteepSlope = 8.0f;
// Grid sizes up to which every cell coordinate is exact in float.
constexpr int32_t kLeanSize = 1 << 24;
// The lean walk's shortcut to the border point (see LeanHit): the least
// depth of the entry inside the border it crosses, and the largest band
// and grid size it is taken for.
constexpr float kEntryMargin = 0.05f;
constexpr float kEntryBand = 0.01f;
constexpr int32_t kEntryGrid = 1024;

int64_t Dist2(int32_t x, int32_t y, int32_t sx, int32_t sy) {
  const int64_t dx = int64_t{x} - sx, dy = int64_t{y} - sy;
  return dx * dx + dy * dy;
}

// The border tolerance is applied to single-precision differences compared
// against double constants, as the grid walk has always done. The same
// tests in float: the smallest float at or above a double bound b gives
// (double)f >= b exactly when f >= it, and (double)f < b exactly when
// f < it (no float lies between it and b). Not-a-number fails both forms.
float FloatAtOrAbove(double bound) {
  float f = static_cast<float>(bound);
  if (static_cast<double>(f) < bound) f = std::nextafter(f, std::numeric_limits<float>::infinity());
  return f;
}
const float kBorderLo = FloatAtOrAbove(-0.001);
const float kBorderHi = FloatAtOrAbove(1.001);

bool OnBorderSpan(float diff) {
  return (kBorderLo <= diff) & (diff < kBorderHi);  // both tests taken: no branch to mispredict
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

  // The walking directions are as likely one way as the other, so a
  // branch on one is mispredicted half the time; the lean path's choices
  // by direction are made with masks instead. Step is +1 or -1; these
  // give `up` for +1 and `down` for -1, and the step from `from` to `to`
  // (+1 when to >= from).
  static int32_t ByStep(int32_t step, int32_t up, int32_t down) { return up ^ ((up ^ down) & (step >> 31)); }
  static int32_t StepTo(int32_t from, int32_t to) { return 1 | ((to - from) >> 31); }
  // BoxOf by masks, for values within a grid's size.
  static Box MaskedBoxOf(int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    const int32_t dx = ex - sx, dy = ey - sy, nx = dx & (dx >> 31), ny = dy & (dy >> 31);
    return {sx + nx, ex - nx, sy + ny, ey - ny};
  }

  static Span ColumnSpan(const LineParam& line, int32_t x, const Box& box) {
    const int32_t ia = LIMIT_LINE::P2B(AtColumnBorder(line, x)), ib = LIMIT_LINE::P2B(AtColumnBorder(line, x + 1));
    return {std::max(std::min(ia, ib), box.ymin), std::min(std::max(ia, ib), box.ymax)};
  }

  static Span RowSpan(const LineParam& line, int32_t y, const Box& box) {
    const int32_t ia = LIMIT_LINE::P2B(AtRowBorder(line, y)), ib = LIMIT_LINE::P2B(AtRowBorder(line, y + 1));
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

  // The line's other coordinate at a column border x (CalcY's value there
  // for a sloped line) and at a row border y (CalcX's), as the sweeps take
  // them: the same expressions, so the walk below lists the same cells.
  static float AtColumnBorder(const LineParam& line, int32_t x) {
    if (line.linetype == LineParam::LINETYPE::T_OTHER) return line.a * static_cast<float>(x) + line.b;
    return line.linetype == LineParam::LINETYPE::T_HORIZON ? line.p1.y : 0.0f;
  }
  static float AtRowBorder(const LineParam& line, int32_t y) {
    if (line.linetype == LineParam::LINETYPE::T_OTHER) return (static_cast<float>(y) - line.b) / line.a;
    return line.linetype == LineParam::LINETYPE::T_VERTICAL ? line.p1.x : 0.0f;
  }

  // The nearest blocked cell seen so far, in listing order, and the
  // distance beyond which nothing can beat it.
  struct Nearest {
    Cell cell;
    bool found = false;
    int64_t limit = std::numeric_limits<int64_t>::max();
    void Offer(int64_t d2, int32_t x, int32_t y) {
      const Cell c{d2, x, y};
      if (found && !(c < cell)) return;
      cell = c;
      found = true;
      limit = d2;
    }
  };

  // One sweep walked outward from the start's line: line k (a column, or a
  // row) takes the cells between the line's values at its two borders.
  // Every cell of the box lies on the far side of the start's row and
  // column, so the distance to the start grows along each line and from
  // line to line: the walk stops once nothing nearer than `best` can come.
  // Neighbouring lines share a border, so each step evaluates one, and
  // hands it to `at_border(k, value, integer part)`. Only cells inside the
  // grid are visited (no others can stop the segment); a cell's place in
  // block_list is k * k_stride + m * m_stride.
  template <int32_t kStepK, int32_t kStepM, typename BorderFn, typename AtBorderFn, typename OfferFn>
  static void SweepOutward(const WallBlock2D& grid, int32_t k0, int32_t k_lo, int32_t k_hi, int32_t k_cells,
                           int32_t m0, int32_t m_lo, int32_t m_hi, size_t k_stride, size_t m_stride,
                           const Nearest& best, BorderFn&& border, AtBorderFn&& at_border, OfferFn&& offer) {
    const int32_t k_first = kStepK > 0 ? k0 : k0 + 1;
    const float first = border(k_first);
    int32_t shared = LIMIT_LINE::P2B(first);
    at_border(k_first, first, shared);
    for (int32_t k = k0; k_lo <= k && k <= k_hi; k += kStepK) {
      const int64_t dk = int64_t{k} - k0, dk2 = dk * dk;
      if (dk2 > best.limit) return;
      const int32_t k_far = kStepK > 0 ? k + 1 : k;
      const float value = border(k_far);
      const int32_t far = LIMIT_LINE::P2B(value);
      at_border(k_far, value, far);
      const int32_t lo = std::max(std::min(shared, far), m_lo), hi = std::min(std::max(shared, far), m_hi);
      shared = far;
      if (lo > hi || k < 0 || k >= k_cells) continue;
      const int32_t m_first = kStepM > 0 ? lo : hi;
      size_t index = static_cast<size_t>(k) * k_stride + static_cast<size_t>(m_first) * m_stride;
      for (int32_t m = m_first; lo <= m && m <= hi; m += kStepM) {
        const int64_t dm = int64_t{m} - m0, d2 = dk2 + dm * dm;
        if (d2 > best.limit) break;
        if (grid.cells_[index] && (k != k0 || m != m0)) offer(d2, k, m);
        index = kStepM > 0 ? index + m_stride : index - m_stride;
      }
    }
  }

  // SweepOutward with the walking directions fixed at compile time: they
  // are as likely one way as the other, and a branch on them in the loops
  // would be mispredicted at every turn.
  template <typename... Args>
  static void SweepOutwardBy(int32_t step_k, int32_t step_m, Args&&... args) {
    if (step_k > 0) {
      if (step_m > 0) return SweepOutward<1, 1>(std::forward<Args>(args)...);
      return SweepOutward<1, -1>(std::forward<Args>(args)...);
    }
    if (step_m > 0) return SweepOutward<-1, 1>(std::forward<Args>(args)...);
    return SweepOutward<-1, -1>(std::forward<Args>(args)...);
  }

  // The first blocked cell after the start cell in listing order: both
  // sweeps, each walked outward from the start and cut off by the nearest
  // blocked cell found so far. Only for a start cell inside the box (a
  // corner of it).
  static std::optional<Cell> NearestBlocked(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx,
                                            int32_t sy, int32_t step_x, int32_t step_y) {
    Nearest best;
    auto no_corner = [](int32_t, float, int32_t) {};
    ColumnSweep(grid, line, box, sx, sy, step_x, step_y, best, no_corner);
    RowSweep(grid, line, box, sx, sy, step_x, step_y, best, no_corner);
    if (!best.found) return std::nullopt;
    return best.cell;
  }

  template <typename AtBorderFn>
  static void ColumnSweep(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                          int32_t step_x, int32_t step_y, Nearest& best, AtBorderFn&& at_border) {
    SweepOutwardBy(
        step_x, step_y, grid, sx, box.xmin, box.xmax, grid.width, sy, std::max(box.ymin, 0),
        std::min(box.ymax, grid.hidth - 1), size_t{1}, static_cast<size_t>(grid.width), best,
        [&](int32_t x) { return AtColumnBorder(line, x); }, at_border,
        [&](int64_t d2, int32_t x, int32_t y) { best.Offer(d2, x, y); });
  }

  template <typename AtBorderFn>
  static void RowSweep(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                       int32_t step_x, int32_t step_y, Nearest& best, AtBorderFn&& at_border) {
    SweepOutwardBy(
        step_y, step_x, grid, sy, box.ymin, box.ymax, grid.hidth, sx, std::max(box.xmin, 0),
        std::min(box.xmax, grid.width - 1), static_cast<size_t>(grid.width), size_t{1}, best,
        [&](int32_t y) { return AtRowBorder(line, y); }, at_border,
        [&](int64_t d2, int32_t y, int32_t x) { best.Offer(d2, x, y); });
  }

  static float MaxAbs(int32_t a, int32_t b) {
    return static_cast<float>(std::max(std::abs(int64_t{a}), std::abs(int64_t{b})));
  }

  // Offers the cells around grid corner (cx, cy) that the full listing
  // holds, for the one-sweep walks below.
  static void OfferCorner(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                          int32_t cx, int32_t cy, Nearest& best) {
    for (int32_t y = cy - 1; y <= cy; ++y) {
      for (int32_t x = cx - 1; x <= cx; ++x) {
        if ((x == sx && y == sy) || !grid.Blocked(x, y) || !box.Holds(x, y)) continue;
        const int64_t d2 = Dist2(x, y, sx, sy);
        if (d2 <= best.limit && (ColumnSpan(line, x, box).Holds(y) || RowSpan(line, y, box).Holds(x)))
          best.Offer(d2, x, y);
      }
    }
  }

  // The same cell as NearestBlocked from one sweep: the other sweep lists a
  // cell this one leaves out only beside a grid corner that the line passes
  // within rounding error of (the two sweeps evaluate the line at cell
  // borders in different ways), so only the four cells around each such
  // corner are looked up in the other sweep. The band around a corner is
  // over a hundred times the rounding error. Only for boxes that
  // OneSweepServes: in row 0 and column 0 truncation makes the sweeps
  // differ far from any corner.
  static std::optional<Cell> NearestBlockedOneSweep(const WallBlock2D& grid, const LineParam& line, const Box& box,
                                                    int32_t sx, int32_t sy, int32_t step_x, int32_t step_y) {
    using LT = LineParam::LINETYPE;
    if (line.linetype == LT::T_OTHER) {
      Cell cell;
      const bool found = std::abs(line.a) <= kSteepSlope ? LineWalk<false>(grid, line, box, sx, sy, step_x, step_y, cell)
                                                         : LineWalk<true>(grid, line, box, sx, sy, step_x, step_y, cell);
      if (!found) return std::nullopt;
      return cell;
    }
    Nearest best;
    if (line.linetype == LT::T_HORIZON) {
      // The row sweep lists only cells of column 0, outside this box.
      ColumnSweep(grid, line, box, sx, sy, step_x, step_y, best, [](int32_t, float, int32_t) {});
    } else {
      RowSweep(grid, line, box, sx, sy, step_x, step_y, best, [](int32_t, float, int32_t) {});
    }
    if (!best.found) return std::nullopt;
    return best.cell;
  }

  // Whether NearestBlockedOneSweep gives the listing's answer for this box
  // (finite lines only). Clear of row 0 and column 0 it always does. In
  // row 0 or column 0 truncation puts values in (-1, 0) there too, and a
  // sweep whose values go below 0 lists cells of column (row) 0 the line
  // never passes through, far from any corner. The leading sweep's own
  // values are no trouble: they only add cells, and the walk lists them
  // itself. So a sloped line is served when the other sweep's values stay
  // at or above 0 on the zero side; they move one way along the box (float
  // subtraction, multiplication and division by a constant keep order), so
  // the two extreme borders tell. Horizontal and vertical lines have the
  // other sweep at 0 throughout, so they take the full walk there.
  static bool OneSweepServes(const LineParam& line, const Box& box) {
    if (box.xmin >= 1 && box.ymin >= 1) return true;
    if (box.xmin < 0 || box.ymin < 0 || line.linetype != LineParam::LINETYPE::T_OTHER) return false;
    if (std::abs(line.a) <= kSteepSlope) {
      // The column walk leads; the row sweep's values are columns.
      return box.xmin >= 1 || (AtRowBorder(line, box.ymin) >= 0.0f && AtRowBorder(line, box.ymax + 1) >= 0.0f);
    }
    return box.ymin >= 1 ||
           (AtColumnBorder(line, box.xmin) >= 0.0f && AtColumnBorder(line, box.xmax + 1) >= 0.0f);
  }

  // NearestBlockedOneSweep for a sloped line, the common case, as one plain
  // loop: the column sweep leads up to slope kSteepSlope (kByRows false),
  // the row sweep above it (kByRows true, x and y trade places). Each line
  // of cells evaluates its far border once, and truncation is a clamp to
  // the walked range (the same cells as P2B and the clip: the line's values
  // are finite here, the range starts at 0 or 1, and a value in (-1, 0)
  // truncates to 0 either way).
  // The cell goes to `out` (true) or there is none (false), for the same
  // reason as in BorderPoint.
  template <bool kByRows>
  static bool LineWalk(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                       int32_t step_x, int32_t step_y, Cell& out) {
    // The walking directions fixed at compile time, as in SweepOutwardBy.
    const int32_t step_k = kByRows ? step_y : step_x, step_m = kByRows ? step_x : step_y;
    if (step_k > 0) {
      if (step_m > 0) return LineWalkDir<kByRows, 1, 1>(grid, line, box, sx, sy, out);
      return LineWalkDir<kByRows, 1, -1>(grid, line, box, sx, sy, out);
    }
    if (step_m > 0) return LineWalkDir<kByRows, -1, 1>(grid, line, box, sx, sy, out);
    return LineWalkDir<kByRows, -1, -1>(grid, line, box, sx, sy, out);
  }

  //
  // The walk ends at the first blocked cell of the leading sweep: nothing
  // listed after it can come first. Neighbouring lines share a border value,
  // and the values move one way along the walk (a * x + b and (y - b) / a
  // keep order in float, and so does truncation), so each cell of a later
  // line is at least as far from the start's m as this line's last cell
  // and strictly further in k: its squared distance is larger. The other
  // sweep adds only cells beside grid corners the line passes within
  // rounding; those beside this line's far border or an earlier one were
  // offered when that border was evaluated, and those beside a later
  // corner lie in later lines, no nearer in m than this line's last cell.
  template <bool kByRows, int32_t step_k, int32_t step_m>
  static bool LineWalkDir(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                          Cell& out) {
    const float a = line.a, b = line.b;
    // k: the walked coordinate (a column, or a row); m: the other one.
    const int32_t k0 = kByRows ? sy : sx, m0 = kByRows ? sx : sy;
    const int32_t k_lo = kByRows ? box.ymin : box.xmin, k_hi = kByRows ? box.ymax : box.xmax;
    const int32_t k_cells = kByRows ? grid.hidth : grid.width;
    const int32_t m_lo = kByRows ? box.xmin : box.ymin;
    const int32_t m_hi = std::min(kByRows ? box.xmax : box.ymax, (kByRows ? grid.width : grid.hidth) - 1);
    if (m_lo > m_hi) return false;
    const float clamp_lo = static_cast<float>(m_lo - 1), clamp_hi = static_cast<float>(m_hi + 1);
    // Rounding of a * x + b and of (y - b) / a is ~1e-7 of the sizes below,
    // over the whole box.
    const float band =
        kByRows ? kCornerBand * (2.0f + MaxAbs(box.xmin, box.xmax + 1) +
                                 (MaxAbs(box.ymin, box.ymax + 1) + std::abs(b)) / std::abs(a))
                : kCornerBand * (2.0f + MaxAbs(box.ymin, box.ymax + 1) + std::abs(b) +
                                 std::abs(a) * MaxAbs(box.xmin, box.xmax + 1));
    const size_t w = static_cast<size_t>(grid.width);
    const size_t k_stride = kByRows ? w : 1, m_stride = kByRows ? 1 : w;
    Nearest best;
    auto value_at = [&](int32_t border) {
      return kByRows ? (static_cast<float>(border) - b) / a : a * static_cast<float>(border) + b;
    };
    auto clamped = [&](float v) { return static_cast<int32_t>(std::min(std::max(v, clamp_lo), clamp_hi)); };
    // The other sweep, consulted around a corner the line passes close to;
    // t is clamped(v). Within the clamp range d is v's fraction; outside it
    // the range test, taken only then, turns the corner down.
    const float far_band = 1.0f - band;
    auto corner_near = [&](int32_t border, float v, int32_t t) {
      const float d = v - static_cast<float>(t);
      if (d > band && d < far_band) [[likely]] return;
      // Only just below 0 (truncated to 0) is a negative d near a corner
      // that can touch the grid.
      if (d < -band) return;
      if (!(clamp_lo <= v && v <= clamp_hi + 0.5f)) return;
      const int32_t n = d <= band ? t : t + 1;
      if (kByRows) {
        OfferCorner(grid, line, box, sx, sy, n, border, best);
      } else {
        OfferCorner(grid, line, box, sx, sy, border, n, best);
      }
    };
    // Only lines inside the grid hold cells that can stop the segment; a
    // start beyond its far side walks in from the grid's edge.
    const int32_t k_begin = step_k > 0 ? k0 : std::min(k0, k_cells - 1);
    const int32_t k_end = step_k > 0 ? std::min(k_hi, k_cells - 1) : k_lo;
    const uint8_t* cells = grid.cells_.data();
    const size_t start_index = grid.IsInnerPos(sx, sy) ? static_cast<size_t>(k0) * k_stride + static_cast<size_t>(m0) * m_stride
                                                       : std::numeric_limits<size_t>::max();
    int32_t border = step_k > 0 ? k_begin : k_begin + 1;
    float v = value_at(border);
    int32_t near_m = clamped(v);
    corner_near(border, v, near_m);
    for (int32_t k = k_begin; step_k > 0 ? k <= k_end : k >= k_end; k += step_k) {
      const int64_t dk = int64_t{k} - k0, dk2 = dk * dk;
      if (dk2 > best.limit) break;
      border += step_k;
      v = value_at(border);
      const int32_t far_m = clamped(v);
      corner_near(border, v, far_m);
      const int32_t lo = std::max(std::min(near_m, far_m), m_lo);
      const int32_t hi = std::min(std::max(near_m, far_m), m_hi);
      near_m = far_m;
      // Cells are walked away from the start's line, so the first blocked
      // one of a line is the only one of it that can be nearest.
      const int32_t m_first = step_m > 0 ? lo : hi;
      size_t index = static_cast<size_t>(k) * k_stride + static_cast<size_t>(m_first) * m_stride;
      for (int32_t m = m_first; step_m > 0 ? m <= hi : m >= lo; m += step_m) {
        if (cells[index] && index != start_index) {
          const int64_t dm = int64_t{m} - m0;
          if (kByRows) {
            best.Offer(dk2 + dm * dm, m, k);
          } else {
            best.Offer(dk2 + dm * dm, k, m);
          }
          out = best.cell;
          return true;
        }
        index = step_m > 0 ? index + m_stride : index - m_stride;
      }
    }
    out = best.cell;
    return best.found;
  }

  // What LeanWalk came to.
  enum class Lean { kNone, kCell, kRedo };

  // Bit i set when cell lo + i of a line is blocked, for at least the 16
  // cells from lo, from the line's bit-packed flags.
  static uint32_t BlockedBits(const uint8_t* line_bits, int32_t lo) {
    static_assert(std::endian::native == std::endian::little);
    uint32_t word = 0;
    std::memcpy(&word, line_bits + (lo >> 3), sizeof word);
    return word >> (lo & 7);
  }

  // LineWalkDir for the lean path's boxes (inside the grid, clear of row 0
  // and column 0), with the walking directions as signed steps at run time
  // (one copy of the loop per sweep, not four). Each line's cells are read
  // at once from the flags laid out along that line (rows, or columns for
  // the column walk) as a bit mask, and the first blocked one taken from the
  // end the walk starts at, without a loop whose length no predictor
  // guesses; the start cell's bit is cleared. A border the line passes within the corner band of a
  // grid corner, where LineWalkDir would look at the other sweep, answers
  // kRedo: the caller runs LineWalkDir, which is rare. On kCell the cell
  // goes to `out` with the line's values at the borders k and k + 1 of its
  // line of cells (a column, or a row when kByRows), which BorderPoint
  // would work out again.
  template <bool kByRows>
  static Lean LeanWalk(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                       int32_t step_x, int32_t step_y, Cell& out, float& at_k, float& at_k1, float& band_out) {
    const float a = line.a, b = line.b;
    const int32_t step_k = kByRows ? step_y : step_x, step_m = kByRows ? step_x : step_y;
    const int32_t k0 = kByRows ? sy : sx, m0 = kByRows ? sx : sy;
    const int32_t k_end = kByRows ? ByStep(step_k, box.ymax, box.ymin) : ByStep(step_k, box.xmax, box.xmin);
    const int32_t m_lo = kByRows ? box.xmin : box.ymin, m_hi = kByRows ? box.xmax : box.ymax;
    const float clamp_lo = static_cast<float>(m_lo - 1), clamp_hi = static_cast<float>(m_hi + 1);
    // LineWalkDir's band; every coordinate here is positive.
    const float band = kByRows ? kCornerBand * (2.0f + static_cast<float>(box.xmax + 1) +
                                                (static_cast<float>(box.ymax + 1) + std::abs(b)) / std::abs(a))
                               : kCornerBand * (2.0f + static_cast<float>(box.ymax + 1) + std::abs(b) +
                                                std::abs(a) * static_cast<float>(box.xmax + 1));
    band_out = band;
    const float far_band = 1.0f - band, corner_hi = clamp_hi + 0.5f;
    // Line k's flags are the bits from lines + k * line_len.
    const ptrdiff_t line_len = static_cast<ptrdiff_t>(kByRows ? grid.RowBytes() : grid.ColumnBytes());
    const uint8_t* const lines = kByRows ? grid.row_bits_.data() : grid.column_bits_.data();
    auto value_at = [&](int32_t border) {
      return kByRows ? (static_cast<float>(border) - b) / a : a * static_cast<float>(border) + b;
    };
    auto clamped = [&](float v) { return static_cast<int32_t>(std::min(std::max(v, clamp_lo), clamp_hi)); };
    // LineWalkDir's corner test, to the letter.
    auto near_corner = [&](float v, int32_t t) {
      const float d = v - static_cast<float>(t);
      if (d > band && d < far_band) [[likely]] return false;
      return !(d < -band) && clamp_lo <= v && v <= corner_hi;
    };
    const uint8_t* line_start = lines + k0 * line_len;  // line k's flags
    const ptrdiff_t k_step = step_k * line_len;
    int32_t border = ByStep(step_k, k0, k0 + 1);
    float near_v = value_at(border);
    int32_t near_m = clamped(near_v);
    if (near_corner(near_v, near_m)) return Lean::kRedo;
    for (int32_t k = k0;; k += step_k, line_start += k_step) {
      border += step_k;
      const float far_v = value_at(border);
      const int32_t far_m = clamped(far_v);
      if (near_corner(far_v, far_m)) return Lean::kRedo;
      // The two in order without a branch: which comes first follows the
      // query's direction, and GCC's branch for it was mispredicted at the
      // first line of most queries. The values lie within a grid's size.
      const int32_t diff = far_m - near_m, neg = diff & (diff >> 31);
      const int32_t lo = std::max(near_m + neg, m_lo), hi = std::min(far_m - neg, m_hi);
      // A line spans at most kSteepSlope + 2 cells; more would be a fault
      // of this walk, which LineWalkDir does not share.
      const int32_t count = hi - lo + 1;
      if (count > 16) [[unlikely]]
        return Lean::kRedo;
      uint32_t bits = BlockedBits(line_start, lo) & ((1u << std::max(count, 0)) - 1u);
      // The start cell's bit cleared only once a line has a blocked cell:
      // the test then runs once a query, not once a line.
      if (bits && k == k0) {
        const uint32_t start_off = static_cast<uint32_t>(m0 - lo);
        if (start_off < 16) bits &= ~(1u << start_off);
      }
      if (bits) {
        const int32_t m = lo + ByStep(step_m, std::countr_zero(bits), 31 - std::countl_zero(bits));
        const int32_t dk = k - k0, dm = m - m0;
        out = {int64_t{dk} * dk + int64_t{dm} * dm, kByRows ? m : k, kByRows ? k : m};
        // Picked by index, not by a branch on the direction.
        const float values[2] = {near_v, far_v};
        at_k = values[step_k < 0];
        at_k1 = values[step_k > 0];
        return Lean::kCell;
      }
      if (k == k_end) return Lean::kNone;
      near_v = far_v;
      near_m = far_m;
    }
  }

  // The lean path's answer from LeanWalk, LineWalkDir when it asks, the
  // border point and the full walk behind it, as FirstHit's general path
  // gives it for these boxes.
  template <bool kByRows>
  [[gnu::always_inline]] static bool LeanHit(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                      int32_t step_x, int32_t step_y, glm::vec2& hit_pos) {
    Cell cell;
    float at_k = 0.0f, at_k1 = 0.0f, band = 1.0f;
    const Lean lean = LeanWalk<kByRows>(grid, line, box, sx, sy, step_x, step_y, cell, at_k, at_k1, band);
    if (lean == Lean::kNone) return false;
    if (lean == Lean::kRedo) {
      if (!LineWalk<kByRows>(grid, line, box, sx, sy, step_x, step_y, cell)) return false;
      if (BorderPoint(line, cell, hit_pos)) return true;
      return FullWalk(grid, line, box, sx, sy, hit_pos);
    }
    const float a = line.a, b = line.b;
    const float cx = static_cast<float>(cell.x), cy = static_cast<float>(cell.y);
    // Most lines enter the cell through the border they were walked in by,
    // well inside it, on a line of cells beyond the start's; that entry is
    // then BorderPoint's answer, the same two numbers. Every other point it
    // weighs is further along the line (a unit for the far border, at least
    // kEntryMargin / kSteepSlope for a crossing of the other two: the walk's
    // own coordinate moves at most kSteepSlope per unit of the other), or
    // before the entry but over kEntryMargin / kSteepSlope outside the cell,
    // far beyond the border tolerance. On a grid and with values this small
    // (the band bounds them) rounding stays hundreds of times below those
    // gaps. This spares a column walk the two divisions of its row crossings.
    const int32_t k = kByRows ? cell.y : cell.x, k0 = kByRows ? sy : sx;
    const int32_t step_k = kByRows ? step_y : step_x;
    const float at[2] = {at_k, at_k1};
    const float entry = at[step_k < 0], into = entry - (kByRows ? cx : cy);
    if ((k != k0) & (band <= kEntryBand) & (into >= kEntryMargin) & (into <= 1.0f - kEntryMargin) &
        (grid.width <= kEntryGrid) & (grid.hidth <= kEntryGrid)) {
      const float border = static_cast<float>(ByStep(step_k, k, k + 1));
      hit_pos = kByRows ? glm::vec2{entry, border} : glm::vec2{border, entry};
      return true;
    }
    if constexpr (!kByRows) {
      // A column walk's line at slope 1 or more that meets the cell's
      // column border outside the cell enters the cell through the row
      // border it climbs or falls across. Taken well inside that border, the
      // entry is BorderPoint's answer by the same argument: the column
      // crossing before it lies at least |a| * kEntryMargin outside the cell,
      // far beyond the tolerance, and every other point is further along.
      // This spares the second division and the weighing.
      if ((k != k0) & (band <= kEntryBand) & ((into < 0.0f) | (into > 1.0f)) & (std::abs(a) >= 1.0f) &
          (grid.width <= kEntryGrid) & (grid.hidth <= kEntryGrid)) {
        const float row = into < 0.0f ? cy : cy + 1.0f;
        const float x = (row - b) / a;  // CalcX as BorderPoint spells it
        const float across = x - cx;
        if ((across >= kEntryMargin) & (across <= 1.0f - kEntryMargin)) {
          hit_pos = {x, row};
          return true;
        }
      }
    }
    // The walk's values are BorderPoint's own: the same expressions at the
    // same borders (cx + 1 and cy + 1 are exact).
    const bool found = kByRows ? SlopedBorderPoint(line, cx, cy, at_k, at_k1, a * cx + b, a * (cx + 1.0f) + b, hit_pos)
                               : SlopedBorderPoint(line, cx, cy, (cy - b) / a, (cy + 1.0f - b) / a, at_k, at_k1, hit_pos);
    if (found) return true;
    return FullWalk(grid, line, box, sx, sy, hit_pos);
  }

  // BorderPoint of a sloped line from the line's x at the cell's row
  // borders (x0 at cy, x1 at cy + 1) and its y at the column borders (y0 at
  // cx, y1 at cx + 1). The points are kept without branches: which count
  // and which is nearest depend on where the line crosses, which no
  // predictor guesses.
  static bool SlopedBorderPoint(const LineParam& line, float cx, float cy, float x0, float x1, float y0, float y1,
                                glm::vec2& out) {
    bool have = false;
    float best_x = 0.0f, best_y = 0.0f, best_d2 = 0.0f;
    auto keep = [&](float x, float y, bool ok) {
      const float dx = x - line.p1.x, dy = y - line.p1.y;
      const float d2 = dx * dx + dy * dy;
      const bool take = ok & (!have | (d2 < best_d2));
      best_x = take ? x : best_x;
      best_y = take ? y : best_y;
      best_d2 = take ? d2 : best_d2;
      have |= ok;
    };
    keep(x0, cy, OnBorderSpan(x0 - cx));
    keep(x1, cy + 1.0f, OnBorderSpan(x1 - cx));
    keep(cx, y0, OnBorderSpan(y0 - cy));
    keep(cx + 1.0f, y1, OnBorderSpan(y1 - cy));
    out = {best_x, best_y};
    return have;
  }

  // The point where the whole line meets the cell's border nearest to p1,
  // into `out`; false when the line meets none. A bool and an out value, not
  // an optional: the optional went through memory, and reading it back
  // whole right after its parts were written stalled every query.
  static bool BorderPoint(const LineParam& line, const Cell& cell, glm::vec2& out) {
    using LT = LineParam::LINETYPE;
    const float cx = static_cast<float>(cell.x), cy = static_cast<float>(cell.y);
    if (line.linetype == LT::T_OTHER) {
      // The same four points in the same order, CalcX and CalcY spelled out.
      const float a = line.a, b = line.b;
      return SlopedBorderPoint(line, cx, cy, (cy - b) / a, (cy + 1.0f - b) / a, a * cx + b, a * (cx + 1.0f) + b,
                               out);
    }
    bool have = false;
    float best_d2 = std::numeric_limits<float>::infinity();
    auto keep = [&](glm::vec2 p) {
      const glm::vec2 d = p - line.p1;
      const float d2 = d.x * d.x + d.y * d.y;
      if (!have || d2 < best_d2) {
        out = p;
        best_d2 = d2;
      }
      have = true;
    };
    if (line.linetype == LT::T_VERTICAL) {
      for (float y : {cy, cy + 1.0f}) {
        const float x = line.CalcX(y);
        if (OnBorderSpan(x - cx)) keep({x, y});
      }
    }
    if (line.linetype == LT::T_HORIZON) {
      for (float x : {cx, cx + 1.0f}) {
        const float y = line.CalcY(x);
        if (OnBorderSpan(y - cy)) keep({x, y});
      }
    }
    return have;
  }

  // Every blocked cell in listing order except the start cell, whether
  // blocked or not; the first with a border point gives the answer. The
  // start cell is dropped by its own coordinates, not as the nearest cell
  // the sweeps listed: a start on a corner can round out of the sweeps, and
  // the nearest listed cell would then be a neighbour the segment really
  // crosses.
  static bool FullWalk(const WallBlock2D& grid, const LineParam& line, const Box& box, int32_t sx, int32_t sy,
                       glm::vec2& out) {
    const Cell first{0, sx, sy};
    std::vector<Cell>& scratch = grid.scratch_;
    scratch.clear();
    Sweep(line, box, [&](int32_t x, int32_t y) {
      if (grid.Blocked(x, y)) scratch.push_back({Dist2(x, y, sx, sy), x, y});
    });
    // Nearest first; the first one tried nearly always has a border point,
    // so picking minima beats sorting.
    while (true) {
      const Cell* next = nullptr;
      for (const Cell& c : scratch)
        if (!(c == first) && (!next || c < *next)) next = &c;
      if (!next) return false;
      const Cell cell = *next;
      if (BorderPoint(line, cell, out)) return true;
      std::erase(scratch, cell);
    }
  }
};

float WallBlock2D::LIMIT_LINE::Length() const {
  const glm::vec2 d = p2 - p1;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

int32_t WallBlock2D::LIMIT_LINE::P2B(float p) {
  // The common case in one test; not-a-number fails it too.
  if (std::abs(p) < static_cast<float>(kCoordLimit)) return static_cast<int32_t>(p);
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
  cells_.assign(block_list.size(), 0);
  row_bits_.assign(RowBytes() * static_cast<size_t>(hidth) + kLinePad, 0);
  column_bits_.assign(ColumnBytes() * static_cast<size_t>(width) + kLinePad, 0);
  synced_ = {block_list.size(), width, hidth};
  // Both sweeps of one segment list at most two cells per column and row of
  // the walked area, so queries never grow this.
  scratch_.clear();
  scratch_.reserve(2 * static_cast<size_t>(width + hidth + 4 * kGridPad) + 4);
}

void WallBlock2D::Clear() {
  width = 0;
  hidth = 0;
  block_list.clear();
  cells_.clear();
  row_bits_.clear();
  column_bits_.clear();
  synced_ = {};
}

bool WallBlock2D::At(int ix, int iy) const {
  return !IsInnerPos(ix, iy) ||
         block_list[static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width)];
}

void WallBlock2D::Set(int ix, int iy, bool b) {
  if (!IsInnerPos(ix, iy)) return;
  const size_t index = static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width);
  block_list[index] = b;
  // Copies made for another shape are rebuilt whole at the next query.
  if (!CopiesCurrent()) return;
  cells_[index] = b ? 1 : 0;
  SetBits(static_cast<size_t>(ix), static_cast<size_t>(iy), b);
}

void WallBlock2D::SetBits(size_t ix, size_t iy, bool b) const {
  auto put = [b](uint8_t& byte, size_t bit) {
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    byte = b ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
  };
  put(row_bits_[iy * RowBytes() + ix / 8], ix % 8);
  put(column_bits_[ix * ColumnBytes() + iy / 8], iy % 8);
}

void WallBlock2D::SyncCells() const {
  const size_t n = block_list.size();
  cells_.assign(n, 0);
  std::copy(block_list.begin(), block_list.end(), cells_.begin());
  row_bits_.assign(RowBytes() * static_cast<size_t>(hidth) + kLinePad, 0);
  column_bits_.assign(ColumnBytes() * static_cast<size_t>(width) + kLinePad, 0);
  // A list that does not fit the grid is answered none before any walk.
  if (n == static_cast<size_t>(width) * static_cast<size_t>(hidth)) {
    for (size_t iy = 0; iy < static_cast<size_t>(hidth); ++iy)
      for (size_t ix = 0; ix < static_cast<size_t>(width); ++ix)
        if (cells_[ix + iy * static_cast<size_t>(width)]) SetBits(ix, iy, true);
  }
  synced_ = {n, width, hidth};
}

std::optional<WallBlock2D::HIT_RESULT> WallBlock2D::CheckHit(glm::vec2 p1, glm::vec2 p2) const {
  glm::vec2 hit_pos;
  if (!FirstHit(p1, p2, hit_pos)) return std::nullopt;
  return HIT_RESULT{hit_pos};
}

bool WallBlock2D::FirstHit(glm::vec2 p1, glm::vec2 p2, glm::vec2& hit_pos) const {
  if (width <= 0 || hidth <= 0) return false;
  if (!CopiesCurrent()) SyncCells();
  if (block_list.size() != static_cast<size_t>(width) * static_cast<size_t>(hidth)) return false;
  const LineParam line = LineParam::create(p1.x, p1.y, p2.x, p2.y);

  // The lean path: both ends inside the grid clear of row 0 and column 0 on
  // a sloped line (most queries of play). The general path below comes to
  // the same walk with the same arguments: for coordinates in [1, size)
  // with size <= 2^24 (exact in float) P2B is plain truncation, the box lies
  // inside the grid (the clip to the padded grid changes nothing, the box is
  // not empty and holds the start), all six values are finite
  // (|p2.x - p1.x| >= 0.001 bounds a, so b too) and box.xmin, box.ymin >= 1,
  // so OneSweepServes holds and NearestBlockedOneSweep picks the walk by
  // the slope as here. Not-a-number fails the range tests.
  if (width <= kLeanSize && hidth <= kLeanSize && line.linetype == LineParam::LINETYPE::T_OTHER) {
    const float w = static_cast<float>(width), h = static_cast<float>(hidth);
    const bool inside = (p1.x >= 1.0f) & (p1.x < w) & (p1.y >= 1.0f) & (p1.y < h) & (p2.x >= 1.0f) & (p2.x < w) &
                        (p2.y >= 1.0f) & (p2.y < h);
    if (inside) {
      const int32_t sx = static_cast<int32_t>(p1.x), sy = static_cast<int32_t>(p1.y);
      const int32_t ex = static_cast<int32_t>(p2.x), ey = static_cast<int32_t>(p2.y);
      const Walk::Box box = Walk::MaskedBoxOf(sx, sy, ex, ey);
      const int32_t step_x = Walk::StepTo(sx, ex), step_y = Walk::StepTo(sy, ey);
      return std::abs(line.a) <= kSteepSlope ? Walk::LeanHit<false>(*this, line, box, sx, sy, step_x, step_y, hit_pos)
                                             : Walk::LeanHit<true>(*this, line, box, sx, sy, step_x, step_y, hit_pos);
    }
  }

  const int32_t sx = LIMIT_LINE::P2B(p1.x), sy = LIMIT_LINE::P2B(p1.y);
  const int32_t ex = LIMIT_LINE::P2B(p2.x), ey = LIMIT_LINE::P2B(p2.y);
  const Walk::Box box =
      Walk::BoxOf(sx, sy, ex, ey).Clip(-kGridPad, width - 1 + kGridPad, -kGridPad, hidth - 1 + kGridPad);
  if (box.empty()) return false;

  // The start cell is dropped by its coordinates whether or not the sweeps
  // list it, so the outward walk serves any start inside the box; a start
  // the box was clipped away from takes the full walk.
  if (box.Holds(sx, sy)) {
    const int32_t step_x = ex >= sx ? 1 : -1, step_y = ey >= sy ? 1 : -1;
    // One test for all six values: a sum is finite only if every term is
    // (finite terms that overflow only send a query to the full walk).
    const bool finite = line.linetype != LineParam::LINETYPE::T_POINT &&
                        std::isfinite(p1.x + p1.y + p2.x + p2.y + line.a + line.b);
    std::optional<Cell> cell;
    if (finite && Walk::OneSweepServes(line, box)) {
      cell = Walk::NearestBlockedOneSweep(*this, line, box, sx, sy, step_x, step_y);
    } else {
      cell = Walk::NearestBlocked(*this, line, box, sx, sy, step_x, step_y);
    }
    if (!cell) return false;
    if (Walk::BorderPoint(line, *cell, hit_pos)) return true;
    // A listed cell the line misses by more than the tolerance: rare, and
    // the full walk below goes on to the next one.
  }

  return Walk::FullWalk(*this, line, box, sx, sy, hit_pos);
}

}  // namespace heist
