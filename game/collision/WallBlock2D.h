#pragma once
// The stage's walls as one flag per grid cell, and the segment test against
// them. Grid units: cell (ix, iy) is the unit square [ix, ix+1) x [iy, iy+1).
// A segment is never stopped by the cell it starts in, and cells outside the
// grid never stop it (although At() reads them as blocked).
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace heist {

class LineParam;

class WallBlock2D {
 public:
  struct HIT_RESULT {
    glm::vec2 hit_pos{0.0f};  // first point of the segment on a blocked cell's border
  };

  struct LIMIT_LINE {
    glm::vec2 p1{0.0f};
    glm::vec2 p2{0.0f};

    float Length() const;

    // Integer part toward zero (-0.5 gives 0), clamped to +-2^30 so a wild
    // coordinate cannot overflow; not-a-number gives 0.
    static int32_t P2B(float p);
    // The cells the segment passes through or touches at a corner, each once,
    // nearest to the start cell first (equal distances in no fixed order).
    // Meant for short segments: each axis is limited to 65536 cells around
    // the start.
    static std::vector<std::array<int, 2>> ToIntPosList(const LIMIT_LINE& src_line);
  };

  static inline const glm::vec2 VecX{1.0f, 0.0f};
  static inline const glm::vec2 VecY{0.0f, 1.0f};

  // A new grid of _width x _hidth open cells.
  void Create(int _width, int _hidth);
  // Size 0 x 0, no cells.
  void Clear();
  bool IsInnerPos(int ix, int iy) const { return 0 <= ix && ix < width && 0 <= iy && iy < hidth; }
  // Outside the grid reads as blocked.
  bool At(int ix, int iy) const;
  // Outside the grid is ignored.
  void Set(int ix, int iy, bool b);

  // First point where p1->p2 enters a blocked cell other than its start
  // cell, or none. Allocates nothing once Create has sized the scratch list.
  std::optional<HIT_RESULT> CheckHit(glm::vec2 p1, glm::vec2 p2) const;
  // CheckHit's point into hit_pos (true) or none (false). For callers on a
  // hot path: an optional returned from here is built in memory and read
  // back whole right after its parts were written, which stalls the load.
  bool FirstHit(glm::vec2 p1, glm::vec2 p2, glm::vec2& hit_pos) const;

  int32_t width = 0;
  int32_t hidth = 0;
  std::vector<bool> block_list;  // row-major, index ix + iy * width; true = blocked; write through Set

 private:
  // A listed cell with its place in the listing order.
  struct Cell {
    int64_t dist2 = 0;  // squared distance to the start cell
    int32_t x = 0;
    int32_t y = 0;
    bool operator<(const Cell& o) const;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
  };
  struct Walk;  // the listing and its shortcuts, in the .cpp

  bool Blocked(int32_t ix, int32_t iy) const {
    return IsInnerPos(ix, iy) &&
           cells_[static_cast<size_t>(ix) + static_cast<size_t>(iy) * static_cast<size_t>(width)] != 0;
  }
  // Brings cells_, row_bits_ and column_bits_ back to block_list after
  // block_list was resized or the grid's size set directly.
  void SyncCells() const;
  bool CopiesCurrent() const {
    return synced_.size == block_list.size() && synced_.width == width && synced_.hidth == hidth;
  }
  // Writes one cell into both bit copies.
  void SetBits(size_t ix, size_t iy, bool b) const;
  // Bytes per row in row_bits_ and per column in column_bits_.
  size_t RowBytes() const { return (static_cast<size_t>(width) + 7) / 8; }
  size_t ColumnBytes() const { return (static_cast<size_t>(hidth) + 7) / 8; }

  // block_list as one byte per cell, which the walk reads: a packed bit
  // costs several instructions per cell. Create, Set and Clear keep both;
  // write cells through Set (a direct resize of block_list is noticed and
  // copied over at the next query, a direct write to one flag is not).
  mutable std::vector<uint8_t> cells_;
  // The same flags as bits, row by row (bit ix of row iy, each row starting
  // on a byte) and column by column (bit iy of column ix), where the
  // sloped walk reads a line's cells at once: one load and a shift give the
  // flags of 16 cells from any cell of a line. Both end in kLinePad zero
  // bytes, so that load never leaves the list.
  mutable std::vector<uint8_t> row_bits_;
  mutable std::vector<uint8_t> column_bits_;
  static constexpr size_t kLinePad = 4;
  // The list size and grid size the copies were made for.
  struct Shape {
    size_t size = 0;
    int32_t width = 0;
    int32_t hidth = 0;
  };
  mutable Shape synced_;
  // Blocked cells met by the full walk; kept to reuse its capacity.
  mutable std::vector<Cell> scratch_;
};

}  // namespace heist
