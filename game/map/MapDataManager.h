#pragma once
// Reads a stage's grid from the map data asset and builds its maze: the
// wall pieces under "MapWall" (chosen per cell from its four neighbours),
// the single floor plane of "LergeFloor", the player's start position and
// the grid's centre.
//
// Map data: {"mapdata": [{"mapname": "001", "data": ["0,0,0", "0,2,0", ...]}]}
// with one comma-separated row of cell codes per string: 0 wall, 1 floor,
// 2 floor and start, other positive values floor, negative values void.
// Cell (column iw, row ih) is centred on world (iw, 0, -ih).
//
// Pieces are chosen from a table where a reservation beats any offer and
// the first offer for a cell wins. An outer corner ("w0002") stands on a
// floor cell and fills the two wall neighbours it closes, which are
// reserved. A floor cell closed on three or four sides reserves more walls
// than its one winning corner fills; those get no piece, so the wall
// colliders miss them (the block grid does not). Maps avoid such cells.
//
// Failures are reported by return value and state, with one log line
// "map <name>: <fault>": a missing map data asset, no entry of that name, a
// field that is not an integer, a row shorter than the widest one, an empty
// row, a grid without rows or beyond kMaxSide cells a side, a grid of void
// cells only or without a start cell, a mapname given twice in the map data
// or a missing piece template. Everything is checked before the
// first piece is placed, so a failed build leaves no pieces, state stays
// NONE and current_floor_data stays empty.
#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace heist {

class GameObject;
class ResourceManager;

class MapDataManager : public ComponentOf<MapDataManager> {
 public:
  static constexpr const char* kTypeName = "MapDataManager";
  static constexpr const char* kPartsGroup = "mapparts_0001";

  enum class STATE : int32_t { NONE = 0, INIT = 1, READY = 2, MAX = 3 };

  struct MAPDATA {
    std::string mapname;
    std::vector<std::string> data;
  };
  struct MAPDATA_LIST {
    std::vector<MAPDATA> mapdata;
  };
  struct FLOORDATA {
    int32_t w = 0;
    int32_t h = 0;
    std::vector<std::vector<int32_t>> data;  // data[row][column]
    // data[ih][iw] inside the grid, -1 (void) outside.
    int32_t At(int iw, int ih) const;
  };
  struct TMP_WALL {
    std::string obj;  // piece key ("w0001" ...)
    float rot_y = 0.0f;
  };
  // One piece the builder places: template key, world position, turn about
  // the vertical axis in degrees, object name.
  struct PIECE {
    std::string key;
    glm::vec3 pos{0.0f};
    float rot_y = 0.0f;
    std::string name;
  };
  struct FLOORPLAN {
    std::vector<PIECE> pieces;             // in placing order
    std::optional<glm::vec3> start_pos;    // the last code-2 cell, if any
    glm::vec3 center_pos{0.0f};
  };

  // Maps the map data text; none and `error` set when it is not that format
  // or a mapname is given twice.
  static std::optional<MAPDATA_LIST> ParseMapDataList(const std::string& text, std::string* error = nullptr);
  // The CSV rows as a grid; none and `error` set on a field that is not a
  // 32-bit integer, a row shorter than the widest, an empty row, no rows at
  // all or more than kMaxSide rows or columns.
  static std::optional<FLOORDATA> CreateFloorData(const std::vector<std::string>& csv_ar,
                                                  std::string* error = nullptr);
  // False and `error` set when a grid cannot be played: every cell void or
  // no start cell.
  static bool CheckPlayable(const FLOORDATA& floor, std::string* error = nullptr);
  // Rows and columns a grid may hold; larger grids are refused before they
  // are read, as their build time and memory grow with the area.
  static constexpr int32_t kMaxSide = 256;
  // The pieces, start and centre of a grid, without touching any object.
  static FLOORPLAN PlanFloor(const FLOORDATA& floor);

  // Builds the map `mapname` from the text asset (access_key, group) of the
  // resource table on "SystemCore". True when the maze stands.
  bool CreateData(const std::string& mapname, const std::string& access_key, const std::string& mapparts_group);
  // Places pieces and floor for the grid (templates from kPartsGroup).
  // False, with nothing placed, when a template is missing; `log_name` names
  // the map in that log line.
  bool CreateFloor(const FLOORDATA& floor, const std::string& log_name = "");
  void ClearData();

  glm::vec3 StartPos() const { return start_pos; }
  glm::vec3 CenterPos() const { return center_pos; }

  glm::vec3 start_pos{0.0f};
  glm::vec3 center_pos{0.0f};
  std::optional<FLOORDATA> current_floor_data = FLOORDATA{};
  STATE state = STATE::NONE;

 private:
  static ResourceManager* Manager();
};

}  // namespace heist
