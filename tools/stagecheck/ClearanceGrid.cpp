/*
 * Answers whether straight segments on the floor plane run into blocked space. SegmentHits puts
 * the non-floor cells around a segment, then the extra boxes, through one slab test, and RaysFree
 * repeats that for a fan of rays. FirstWall instead samples points against the cells alone. The y
 * of a 2D vector holds world z.
 */
#include "ClearanceGrid.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace heist {
namespace {

// Boxes are shrunk by this much before a test, so a segment that only
// touches a face (or runs along it) does not count as entering.
constexpr float kTouch = 1e-3f;

}  // namespace

ClearanceGrid::ClearanceGrid(const MapDataManager::FLOORDATA& floor) : floor_(floor) {}

// Cells are centred on whole numbers: x 1.4 falls in column 1 and 1.5 in column 2. Rows grow
// towards negative z, so z -2.3 is row 2.
int ClearanceGrid::CellW(float x) { return static_cast<int>(std::floor(x + 0.5f)); }
int ClearanceGrid::CellH(float z) { return static_cast<int>(std::floor(-z + 0.5f)); }

bool ClearanceGrid::IsFloor(float x, float z) const { return floor_.At(CellW(x), CellH(z)) > 0; }

bool ClearanceGrid::SegmentEntersBox(glm::vec2 a, glm::vec2 b, const Box& box) {
  // Slab test against the shrunk box.
  const glm::vec2 lo = box.min + kTouch, hi = box.max - kTouch;
  // t0 to t1 is the share of the segment inside the slabs tested so far; once it is empty, the box
  // is missed.
  float t0 = 0.0f, t1 = 1.0f;
  const glm::vec2 d = b - a;
  for (int k = 0; k < 2; ++k) {
    // A segment parallel to this slab would divide by nearly zero, so its start alone decides.
    if (std::fabs(d[k]) < 1e-9f) {
      if (a[k] <= lo[k] || a[k] >= hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - a[k]) / d[k], tb = (hi[k] - a[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 >= t1) return false;
  }
  return true;
}

bool ClearanceGrid::SegmentHits(glm::vec2 a, glm::vec2 b, bool with_extra) const {
  // One spare cell on each side covers ends that lie on a cell border. Rows run against z, so the
  // larger y gives the first row.
  const int w0 = CellW(std::min(a.x, b.x)) - 1, w1 = CellW(std::max(a.x, b.x)) + 1;
  const int h0 = CellH(std::max(a.y, b.y)) - 1, h1 = CellH(std::min(a.y, b.y)) + 1;
  for (int ih = h0; ih <= h1; ++ih)
    for (int iw = w0; iw <= w1; ++iw) {
      if (floor_.At(iw, ih) > 0) continue;
      const Box cell{{iw - 0.5f, -ih - 0.5f}, {iw + 0.5f, -ih + 0.5f}};
      if (SegmentEntersBox(a, b, cell)) return true;
    }
  if (with_extra)
    for (const Box& box : extra)
      if (SegmentEntersBox(a, b, box)) return true;
  return false;
}

bool ClearanceGrid::RaysFree(glm::vec2 p, const std::vector<glm::vec2>& dirs, float reach) const {
  for (const glm::vec2& d : dirs)
    if (SegmentHits(p, p + d * reach)) return false;
  return true;
}

glm::vec2 ClearanceGrid::FirstWall(glm::vec2 a, glm::vec2 b) const {
  const float len = glm::distance(a, b);
  // Steps are at most 0.05 long: a length of 0.12 takes 3. The result can lie up to one step
  // beyond the wall's face.
  const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.05f)));
  for (int i = 1; i <= steps; ++i) {
    const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
    if (!IsFloor(p.x, p.y)) return p;
  }
  return b;
}

}  // namespace heist
