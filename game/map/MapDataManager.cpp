/*
 * Turns a stage name into placed wall pieces. CreateData fetches the map text, then passes it
 * through ParseMapDataList, CreateFloorData and CheckPlayable; CreateFloor asks PlanFloor for a
 * list of pieces and hands them to MapWall. The parsing and planning steps only return values or
 * an error text, which CreateData logs, so bad data is refused before the scene changes. The map
 * text and the wall templates must already be loaded in the ResourceManager on "SystemCore". An
 * earlier map's pieces are removed by ClearData, not by a new build.
 */
#include "game/map/MapDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/app/TransformUtil.h"
#include "game/map/LergeFloor.h"
#include "game/map/MapWall.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace heist {

namespace {

// The keys PlanFloor can put into a piece. CreateFloor demands all five, even when a map uses
// fewer, so a new key must be added here too.
constexpr std::array<const char*, 5> kPieceKeys = {"w0000", "w0001", "w0002", "w0003", "w0004"};

// Unlike std::isspace this ignores the locale and accepts negative char values, as bytes of UTF-8
// text can be.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// An empty field is 0; otherwise a decimal 32-bit integer with an optional sign.
std::optional<int32_t> ParseCell(std::string_view field) {
  field = Trim(field);
  if (field.empty()) return 0;
  if (field.front() == '+') {
    field.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
    // "+-3" would then read as -3.
    if (field.empty() || field.front() == '-' || field.front() == '+') return std::nullopt;
  }
  int32_t v = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  // The whole field must be used up: "12a" stops at the a and is refused, and 3000000000 fails as
  // out of range.
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return v;
}

// The offer/reserve table of one build: row -> column -> entry, where an
// entry without a piece is a reservation.
class WallMap {
 public:
  using Entry = std::optional<MapDataManager::TMP_WALL>;
  void Offer(int iw, int ih, const char* key, float rot_y) {
    auto& row = map_[ih];
    // The first offer for a cell wins, and a reservation counts as taken, so callers offer in
    // order of priority.
    if (row.count(iw)) return;
    row[iw] = MapDataManager::TMP_WALL{key, rot_y};
  }
  // Overwrites a piece already offered. Together with Offer this makes a reservation win whether
  // it comes before or after the offer.
  void Reserve(int iw, int ih) { map_[ih][iw] = std::nullopt; }
  // True for a reservation as well, which keeps reserved cells from getting a filler block.
  bool Has(int iw, int ih) const {
    auto r = map_.find(ih);
    return r != map_.end() && r->second.count(iw);
  }
  const std::map<int, std::map<int, Entry>>& rows() const { return map_; }

 private:
  std::map<int, std::map<int, Entry>> map_;
};

}  // namespace

// Outside the grid the answer is -1, the same as a void cell, so PlanFloor can look at neighbours
// of edge cells without bounds checks of its own.
int32_t MapDataManager::FLOORDATA::At(int iw, int ih) const {
  // A grid put together by hand may claim more rows than it holds.
  if (iw < 0 || iw >= w || ih < 0 || ih >= h || ih >= static_cast<int>(data.size())) return -1;
  const auto& row = data[static_cast<size_t>(ih)];
  return iw < static_cast<int>(row.size()) ? row[static_cast<size_t>(iw)] : -1;
}

std::optional<MapDataManager::MAPDATA_LIST> MapDataManager::ParseMapDataList(const std::string& text,
                                                                             std::string* error) {
  std::string why;
  auto doc = ParseJson(text, &why);
  auto fail = [&](std::string message) -> std::optional<MAPDATA_LIST> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (!doc) return fail("map data is not JSON: " + why);
  if (!doc->is_object()) return fail("map data is not a JSON object");
  MAPDATA_LIST list;
  JsonFields root(*doc);
  const Json* entries = root.Raw("mapdata");
  // A missing "mapdata" key gives an empty list, not an error; CreateData then reports that the
  // name was not found.
  if (!entries) return list;
  if (!entries->is_array()) return fail("'mapdata' is not a list");
  std::map<std::string, size_t> seen;  // mapname -> first entry
  for (size_t i = 0; i < entries->size(); ++i) {
    const Json& e = (*entries)[i];
    if (!e.is_object()) return fail(fmt::format("mapdata[{}] is not an object", i));
    MAPDATA entry;
    JsonFields f(e);
    f.Field("mapname", entry.mapname);
    f.Field("data", entry.data);
    if (!f.ok()) return fail(fmt::format("mapdata[{}]: {}", i, f.error()));
    // With two entries of one name, which one a stage gets would be an
    // accident of order.
    if (auto [it, fresh] = seen.emplace(entry.mapname, i); !fresh)
      return fail(fmt::format("mapname '{}' is given twice (mapdata[{}] and mapdata[{}])", entry.mapname, it->second, i));
    list.mapdata.push_back(std::move(entry));
  }
  return list;
}

std::optional<MapDataManager::FLOORDATA> MapDataManager::CreateFloorData(const std::vector<std::string>& csv_ar,
                                                                         std::string* error) {
  auto fail = [&](std::string message) -> std::optional<FLOORDATA> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (csv_ar.size() > static_cast<size_t>(kMaxSide))
    return fail(fmt::format("the map has {} rows, at most {} are allowed", csv_ar.size(), kMaxSide));
  FLOORDATA floor;
  for (size_t ih = 0; ih < csv_ar.size(); ++ih) {
    std::vector<int32_t> row;
    std::string_view rest = csv_ar[ih];
    // An empty field reads as a wall, but a whole empty row is a slip of
    // the editor, not a one-cell wall.
    if (Trim(rest).empty()) return fail(fmt::format("row {} is empty", ih));
    // Leaves only after the last field, so a trailing comma adds a wall: "1,2," gives the three
    // cells 1, 2 and 0.
    while (true) {
      if (row.size() >= static_cast<size_t>(kMaxSide))
        return fail(fmt::format("row {} has more than {} cells", ih, kMaxSide));
      size_t comma = rest.find(',');
      std::string_view field = rest.substr(0, comma);
      auto v = ParseCell(field);
      if (!v)
        return fail(fmt::format("row {} column {}: '{}' is not an integer", ih, row.size(), std::string(Trim(field))));
      row.push_back(*v);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    floor.w = std::max(floor.w, static_cast<int32_t>(row.size()));
    floor.data.push_back(std::move(row));
  }
  floor.h = static_cast<int32_t>(floor.data.size());
  if (floor.h == 0) return fail("the map has no rows");
  // w is the widest row, so the shorter rows are refused, not padded; a returned grid is a full
  // rectangle.
  for (size_t ih = 0; ih < floor.data.size(); ++ih)
    if (static_cast<int32_t>(floor.data[ih].size()) < floor.w)
      return fail(fmt::format("row {} has {} cells, the map is {} wide", ih, floor.data[ih].size(), floor.w));
  return floor;
}

bool MapDataManager::CheckPlayable(const FLOORDATA& floor, std::string* error) {
  bool any_cell = false, start = false;
  for (const auto& row : floor.data)
    for (int32_t code : row) {
      any_cell = any_cell || code >= 0;
      start = start || code == 2;
    }
  // Tested before the start cell, since an all-void map has no start either and would get the less
  // helpful message.
  if (!any_cell) {
    if (error) *error = "every cell of the map is void";
    return false;
  }
  if (!start) {
    if (error) *error = "the map has no start cell (code 2)";
    return false;
  }
  return true;
}

// Works out the pieces without touching the scene. Corners are offered first, then straight walls
// for cells still free, then "w0000" for the wall cells nobody claimed, and last the extra bottom
// row. Cell (iw, ih) lies at x = iw, z = -ih.
MapDataManager::FLOORPLAN MapDataManager::PlanFloor(const FLOORDATA& floor) {
  FLOORPLAN plan;
  const int w = floor.w, h = floor.h;
  // The middle of the cell centres: 10 by 8 cells run from x 0 to 9 and z 0 to -7, giving (4.5, 0,
  // -3.5).
  plan.center_pos = glm::vec3(w * 0.5f - 0.5f, 0.0f, -h * 0.5f + 0.5f);
  auto wall = [&](int iw, int ih) { return floor.At(iw, ih) == 0; };
  auto open = [&](int iw, int ih) { return floor.At(iw, ih) > 0; };
  WallMap table;

  for (int ih = 0; ih < h; ++ih) {
    for (int iw = 0; iw < w; ++iw) {
      const int code = floor.At(iw, ih);
      const int l = iw - 1, r = iw + 1, a = ih - 1, b = ih + 1;
      if (code > 0) {
        // Outer corners: the piece on this floor cell stands in for both
        // wall neighbours it closes, so they are reserved.
        if (wall(iw, a) && wall(l, ih)) {
          // For floor cell (1, 1) with walls at (0, 1) and (1, 0), both walls are reserved and one
          // "w0002" stands on (1, 1), turned 180 degrees. Only wall cells are ever reserved, so
          // the offer on a floor cell cannot be wiped out later.
          table.Reserve(l, ih);
          table.Reserve(iw, a);
          table.Offer(iw, ih, "w0002", 180.0f);
        }
        if (wall(iw, a) && wall(r, ih)) {
          table.Reserve(iw, a);
          table.Reserve(r, ih);
          table.Offer(iw, ih, "w0002", -90.0f);
        }
        if (wall(r, ih) && wall(iw, b)) {
          table.Reserve(r, ih);
          table.Reserve(iw, b);
          table.Offer(iw, ih, "w0002", 0.0f);
        }
        if (wall(iw, b) && wall(l, ih)) {
          table.Reserve(iw, b);
          table.Reserve(l, ih);
          table.Offer(iw, ih, "w0002", 90.0f);
        }
        // With several start cells the last one in row order wins.
        if (code == 2) plan.start_pos = glm::vec3(iw - 0.5f, 0.0f, -ih + 0.5f);
      } else if (code == 0) {
        // A wall cell with two open neighbours at a right angle is a corner jutting into the
        // floor. A lone pillar matches all four tests and keeps the first, 0 degrees, unless it is
        // reserved.
        if (open(l, ih) && open(iw, a)) table.Offer(iw, ih, "w0003", 0.0f);
        if (open(r, ih) && open(iw, a)) table.Offer(iw, ih, "w0003", 90.0f);
        if (open(r, ih) && open(iw, b)) table.Offer(iw, ih, "w0003", 180.0f);
        if (open(l, ih) && open(iw, b)) table.Offer(iw, ih, "w0003", -90.0f);
      }
    }
  }
  for (int ih = 0; ih < h; ++ih) {
    for (int iw = 0; iw < w; ++iw) {
      if (floor.At(iw, ih) != 0) continue;
      // Corner pieces and reservations from the first pass refuse these offers. A wall one cell
      // thick, open on its left and right, gets only the left match, 0 degrees.
      if (open(iw - 1, ih)) table.Offer(iw, ih, "w0001", 0.0f);
      if (open(iw + 1, ih)) table.Offer(iw, ih, "w0001", 180.0f);
      if (open(iw, ih - 1)) table.Offer(iw, ih, "w0001", 90.0f);
      if (open(iw, ih + 1)) table.Offer(iw, ih, "w0001", -90.0f);
    }
  }

  auto cell_name = [](int iw, int ih) { return fmt::format("wall_{0}_{1}", iw, ih); };
  // Entries without a piece are reservations and place nothing. The ordered maps give the same
  // sequence of pieces for the same grid.
  for (const auto& [ih, row] : table.rows())
    for (const auto& [iw, entry] : row)
      if (entry)
        plan.pieces.push_back(
            {entry->obj, glm::vec3(static_cast<float>(iw), 0.0f, static_cast<float>(-ih)), entry->rot_y,
             cell_name(iw, ih)});
  // What is left are walls without an open side neighbour, such as solid filling or the outermost
  // corner of a room.
  for (int ih = 0; ih < h; ++ih)
    for (int iw = 0; iw < w; ++iw)
      if (floor.At(iw, ih) == 0 && !table.Has(iw, ih))
        plan.pieces.push_back(
            {"w0000", glm::vec3(static_cast<float>(iw), 0.0f, static_cast<float>(-ih)), 0.0f, cell_name(iw, ih)});
  // Each column also gets a "w0004" on the last row, on top of whatever stands there; the suffix x
  // in place of a row number keeps its name distinct.
  for (int iw = 0; iw < w; ++iw)
    plan.pieces.push_back({"w0004", glm::vec3(static_cast<float>(iw), 0.0f, static_cast<float>(-(h - 1))), 180.0f,
                           fmt::format("wall_{0}_x", iw)});
  return plan;
}

ResourceManager* MapDataManager::Manager() {
  GlobalObject* core = GlobalObject::GetInstance("SystemCore");
  return core ? core->GetComponent<ResourceManager>() : nullptr;
}

bool MapDataManager::CreateData(const std::string& mapname, const std::string& access_key,
                                const std::string& mapparts_group) {
  // Dropped first, so that after a failure SetupWallCollision finds no grid from an earlier map.
  current_floor_data.reset();
  auto fail = [&](const std::string& fault) {
    Log::Error("map {}: {}", mapname, fault);
    return false;
  };
  ResourceManager* manager = Manager();
  if (!manager) return fail("no resource manager on \"SystemCore\"");
  const std::string* text = manager->GetText(access_key, mapparts_group);
  if (!text) return fail(fmt::format("map data asset '{}' in group '{}' is not loaded", access_key, mapparts_group));
  std::string error;
  auto list = ParseMapDataList(*text, &error);
  if (!list) return fail(error);
  const MAPDATA* entry = nullptr;
  for (const MAPDATA& m : list->mapdata)
    if (m.mapname == mapname) {
      entry = &m;
      break;
    }
  if (!entry) return fail("no map of that name in the map data");
  auto floor = CreateFloorData(entry->data, &error);
  if (!floor) return fail(error);
  if (!CheckPlayable(*floor, &error)) return fail(error);
  // CreateFloor has logged its own fault, so going through fail would report it twice.
  if (!CreateFloor(*floor, mapname)) return false;
  state = STATE::READY;
  current_floor_data = std::move(*floor);
  return true;
}

bool MapDataManager::CreateFloor(const FLOORDATA& floor, const std::string& log_name) {
  auto fail = [&](const std::string& fault) {
    Log::Error("map {}: {}", log_name, fault);
    return false;
  };
  ResourceManager* manager = Manager();
  std::map<std::string, GameObject*, std::less<>> parts;
  // The templates and the parent are looked up before anything is changed, so a missing one cannot
  // leave half a maze. A null manager ends here too, as a template not loaded.
  for (const char* key : kPieceKeys) {
    GameObject* tpl = manager ? manager->GetTemplate(key, kPartsGroup) : nullptr;
    if (!tpl) return fail(fmt::format("wall piece template '{}' in group '{}' is not loaded", key, kPartsGroup));
    parts[key] = tpl;
  }
  auto* map_wall = FindComponent<MapWall>("MapWall");
  if (!map_wall) return fail("the map root has no \"MapWall\" child with a MapWall");

  // The outer ring of cells is left out: a 10 by 8 map scales the floor to 8 by 6.
  if (auto* lerge = FindComponent<LergeFloor>("LergeFloor"))
    lerge->SetScale(static_cast<float>(floor.w - 2), static_cast<float>(floor.h - 2));

  FLOORPLAN plan = PlanFloor(floor);
  center_pos = plan.center_pos;
  // CheckPlayable guarantees a start on the way through CreateData; a direct call with a grid that
  // has none keeps the former start_pos.
  if (plan.start_pos) start_pos = *plan.start_pos;
  for (const PIECE& piece : plan.pieces) map_wall->AddParts(piece.pos, piece.rot_y, parts[piece.key], piece.name);
  return true;
}

// Removes the floor and wall pieces only; items and gimmicks are cleared by
// MapController::ClearData.
void MapDataManager::ClearData() {
  for (const char* child : {"MapFloor", "MapWall"})
    if (Transform* node = transform()->Find(child)) TransformUtil::ClearChild(node);
  state = STATE::NONE;
  start_pos = glm::vec3(0.0f);
  center_pos = glm::vec3(0.0f);
}

}  // namespace heist
