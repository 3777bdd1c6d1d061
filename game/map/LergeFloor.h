#pragma once
// The one floor plane under the whole maze. Its first child is scaled to
// the interior of the grid; the renderer on that child's first child tiles
// its texture once every two cells. The template (mapparts/lerge_floor)
// places the plane so the scaled child covers the interior cells.
#include "engine/core/Component.h"

namespace heist {

class LergeFloor : public ComponentOf<LergeFloor> {
 public:
  static constexpr const char* kTypeName = "LergeFloor";

  void SetScale(float scale_x, float scale_z);
};

}  // namespace heist
