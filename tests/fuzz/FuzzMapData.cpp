// Map data: the JSON list of maps, each map's CSV rows and the floor plan
// built from a grid.
#include "FuzzSupport.h"
#include "game/map/MapDataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace heist;
  fuzz::QuietLog();
  std::string error;
  auto list = MapDataManager::ParseMapDataList(fuzz::Text(data, size), &error);
  if (!list) {
    fuzz::Require(!error.empty(), "refused map data gives a reason");
    return 0;
  }
  for (const auto& map : list->mapdata) {
    error.clear();
    auto floor = MapDataManager::CreateFloorData(map.data, &error);
    if (!floor) {
      fuzz::Require(!error.empty(), "a refused grid gives a reason");
      continue;
    }
    fuzz::Require(floor->w >= 1 && floor->h >= 1 && floor->w <= MapDataManager::kMaxSide &&
                      floor->h <= MapDataManager::kMaxSide,
                  "a grid's size is within its limits");
    for (const auto& row : floor->data) fuzz::Require(static_cast<int>(row.size()) == floor->w, "rows are full");
    if (!MapDataManager::CheckPlayable(*floor, &error)) continue;
    auto plan = MapDataManager::PlanFloor(*floor);
    fuzz::Require(plan.start_pos.has_value(), "a playable grid has a start");
    // At most one piece per cell plus the front edge.
    fuzz::Require(plan.pieces.size() <= static_cast<size_t>(floor->w) * static_cast<size_t>(floor->h + 1),
                  "the plan holds at most one piece per cell");
  }
  return 0;
}
