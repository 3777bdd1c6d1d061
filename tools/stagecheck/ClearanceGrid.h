#pragma once
// The maze as the characters' wall rays meet it: every wall or void cell
// (and every cell off the map) is a unit box, closed doors add thin boxes,
// and a ray "hits" when it enters a box's inside. Touching a face is not a
// hit: a probe ray that ends exactly on a face leaves the body where it is
// (the push-out moves it back by the ray's length from the hit, which is
// the same point), so a body of reach 1.0 stands on the middle line of a
// two-cell passage.
#include "game/map/MapDataManager.h"

#include <glm/vec2.hpp>

#include <vector>

namespace heist {

class ClearanceGrid {
 public:
  // A box on the floor plane in world x and z.
  struct Box {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };

  explicit ClearanceGrid(const MapDataManager::FLOORDATA& floor);

  // Floor cell at world (x, z)?
  bool IsFloor(float x, float z) const;
  static int CellW(float x);
  static int CellH(float z);

  // Does the segment a -> b enter a wall cell (static walls only) or, with
  // `with_extra`, one of the extra boxes (closed doors)?
  bool SegmentHits(glm::vec2 a, glm::vec2 b, bool with_extra = true) const;
  // Every one of `dirs` unit rays of length `reach` from p is free.
  bool RaysFree(glm::vec2 p, const std::vector<glm::vec2>& dirs, float reach) const;
  // Where the segment from a towards b first meets a static wall cell
  // (b itself when it meets none), walked in small steps.
  glm::vec2 FirstWall(glm::vec2 a, glm::vec2 b) const;

  std::vector<Box> extra;  // closed doors, replaced by the caller as doors open

  const MapDataManager::FLOORDATA& floor() const { return floor_; }

 private:
  static bool SegmentEntersBox(glm::vec2 a, glm::vec2 b, const Box& box);
  MapDataManager::FLOORDATA floor_;
};

}  // namespace heist
