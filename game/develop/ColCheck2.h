#pragma once
// The block-grid view: a 10 x 10 grid with a 4 x 4 block in its middle, and
// a segment turning about the grid's centre. Every frame the markers show
// the blocked cells (raised out of sight when open), the cells the segment
// is rasterised to, its far end, and where the segment taken from its far
// end back to its start first meets a blocked cell.
#include "engine/core/Component.h"
#include "game/collision/WallBlock2D.h"

#include <glm/vec2.hpp>

#include <memory>
#include <vector>

namespace heist {

class GameObject;

class ColCheck2 : public ComponentOf<ColCheck2> {
 public:
  static constexpr const char* kTypeName = "ColCheck2";
  static constexpr int kSize = 10;
  // Markers for the rasterised cells; unused ones wait far off to the side.
  static constexpr int kLineMarkers = 100;

  void Start() override;
  void Update() override;

  // The segment of the frame with turn value `fval`, in grid units.
  static WallBlock2D::LIMIT_LINE Segment(float fval);

  std::unique_ptr<WallBlock2D> blocks = std::make_unique<WallBlock2D>();
  GameObject* hit_obj = nullptr;
  GameObject* point_obj = nullptr;
  std::vector<std::vector<GameObject*>> block_obj_tbl;
  std::vector<GameObject*> line_obj_list;
  float fval = 0.0f;
  // Cells marked on the last frame, for tests.
  int marked_cells = 0;
};

}  // namespace heist
