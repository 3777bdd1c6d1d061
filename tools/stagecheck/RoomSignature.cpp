#include "RoomSignature.h"

#include "ClearanceGrid.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <tuple>

namespace heist {
namespace {

// A floor cell the cut has not yet given to a room.
constexpr int kOpen = -3;

// A line of cells, wall (false) or floor (true), is a wall line when it is
// open somewhere, only through openings a doorway wide, and at most half
// open: a row of pillars or a block inside a room leaves more open.
bool IsWallLine(const std::vector<bool>& floor) {
  int open = 0, run = 0, widest = 0;
  for (bool f : floor) {
    run = f ? run + 1 : 0;
    open += f ? 1 : 0;
    widest = std::max(widest, run);
  }
  return open > 0 && widest <= RoomSignature::kDoorwayCells && 2 * open <= static_cast<int>(floor.size());
}

}  // namespace

const std::vector<std::string>& RoomSignature::Kinds() {
  static const std::vector<std::string> kinds = {"start", "stand", "walk",   "chain", "hole", "heavy", "spike", "laser",
                                                 "turret", "anim", "move",  "door",  "key",  "treasure", "goal"};
  return kinds;
}

const char* RoomSignature::Name(Reading r) {
  switch (r) {
    case Reading::STRAIGHT: return "";
    case Reading::LEFT_RIGHT: return " mirrored left to right";
    case Reading::TOP_BOTTOM: return " mirrored top to bottom";
    case Reading::BOTH: return " turned half round";
  }
  return "";
}

std::string RoomSignature::Room::Describe() const {
  std::string out = fmt::format("{}x{}", rows(), columns());
  auto add = [&](const std::string& kind, int n) { out += n == 1 ? " " + kind : fmt::format(" {}*{}", kind, n); };
  for (const std::string& kind : Kinds()) {
    auto it = holds.find(kind);
    if (it != holds.end()) add(kind, it->second);
  }
  // Kinds outside the list still count; they follow in name order.
  for (const auto& [kind, n] : holds)
    if (std::find(Kinds().begin(), Kinds().end(), kind) == Kinds().end()) add(kind, n);
  return out;
}

RoomSignature::RoomSignature(const MapDataManager::FLOORDATA& floor) : w_(floor.w), h_(floor.h) {
  cell_.assign(static_cast<size_t>(w_ * h_), kWall);
  void_.assign(cell_.size(), false);
  for (int ih = 0; ih < h_; ++ih)
    for (int iw = 0; iw < w_; ++iw) {
      const int code = floor.At(iw, ih);
      cell_[Index(iw, ih)] = code > 0 ? kOpen : kWall;
      void_[Index(iw, ih)] = code < 0;
    }
  MarkWallLines(floor);
  FillRooms();
}

// Rows first: their openings are the doorways between bands. Then, inside
// each band, the columns that divide it.
void RoomSignature::MarkWallLines(const MapDataManager::FLOORDATA& floor) {
  const std::vector<bool> wall_row = MarkWallRows(floor);
  for (int top = 0; top < h_;) {
    if (wall_row[static_cast<size_t>(top)]) {
      ++top;
      continue;
    }
    int bottom = top;
    while (bottom + 1 < h_ && !wall_row[static_cast<size_t>(bottom + 1)]) ++bottom;
    for (int iw = 1; iw + 1 < w_; ++iw)
      if (IsDivider(floor, iw, top, bottom))
        for (int ih = top; ih <= bottom; ++ih)
          if (floor.At(iw, ih) > 0) cell_[Index(iw, ih)] = kDoorway;
    top = bottom + 1;
  }
}

std::vector<bool> RoomSignature::MarkWallRows(const MapDataManager::FLOORDATA& floor) {
  std::vector<bool> wall_row(static_cast<size_t>(h_), false);
  for (int ih = 0; ih < h_; ++ih) {
    std::vector<bool> line;
    for (int iw = 1; iw + 1 < w_; ++iw) line.push_back(floor.At(iw, ih) > 0);
    // A row with no floor at all (the border, a thick wall) divides bands too.
    const bool wall = IsWallLine(line) || std::none_of(line.begin(), line.end(), [](bool f) { return f; });
    wall_row[static_cast<size_t>(ih)] = wall;
    for (int iw = 0; iw < w_ && wall; ++iw)
      if (floor.At(iw, ih) > 0) cell_[Index(iw, ih)] = kDoorway;
  }
  return wall_row;
}

// Column iw between rows top and bottom is a wall line, and a thin one:
// floor on both sides of most of its wall cells, so the edge of a block of
// wall beside an L-shaped room is no divider; and its wall pieces are at
// least two cells long, since single cells are the stubs that make each
// maze its own, and one hanging over one standing is no divider either.
bool RoomSignature::IsDivider(const MapDataManager::FLOORDATA& floor, int iw, int top, int bottom) {
  auto is_floor = [&](int x, int y) { return floor.At(x, y) > 0; };
  std::vector<bool> line;
  int walls = 0, thin = 0, run = 0, shortest = bottom - top + 1;
  for (int ih = top; ih <= bottom; ++ih) {
    line.push_back(is_floor(iw, ih));
    if (is_floor(iw, ih)) {
      if (run > 0) shortest = std::min(shortest, run);
      run = 0;
      continue;
    }
    ++walls, ++run;
    thin += is_floor(iw - 1, ih) && is_floor(iw + 1, ih) ? 1 : 0;
  }
  if (run > 0) shortest = std::min(shortest, run);
  return IsWallLine(line) && 2 * thin >= walls && shortest >= 2;
}

void RoomSignature::FillRooms() {
  std::vector<std::vector<std::pair<int, int>>> regions;
  for (int ih = 0; ih < h_; ++ih)
    for (int iw = 0; iw < w_; ++iw) {
      if (cell_[Index(iw, ih)] != kOpen) continue;
      const int index = static_cast<int>(regions.size());
      regions.emplace_back();
      std::deque<std::pair<int, int>> todo{{iw, ih}};
      cell_[Index(iw, ih)] = index;
      while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        regions.back().push_back({x, y});
        const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          const int nx = x + dx[k], ny = y + dy[k];
          if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_ || cell_[Index(nx, ny)] != kOpen) continue;
          cell_[Index(nx, ny)] = index;
          todo.push_back({nx, ny});
        }
      }
    }
  std::vector<std::pair<Room, int>> found;  // (room, region index)
  for (size_t i = 0; i < regions.size(); ++i) {
    if (static_cast<int>(regions[i].size()) < kMinRoomCells) continue;
    Room room;
    room.top = h_, room.left = w_, room.bottom = -1, room.right = -1;
    for (const auto& [x, y] : regions[i]) {
      room.top = std::min(room.top, y), room.bottom = std::max(room.bottom, y);
      room.left = std::min(room.left, x), room.right = std::max(room.right, x);
    }
    room.cells = static_cast<int>(regions[i].size());
    found.push_back({room, static_cast<int>(i)});
  }
  // Top to bottom, then left to right, by each room's bounds.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.first.top, a.first.left) < std::make_pair(b.first.top, b.first.left);
  });
  std::vector<int> renumber(regions.size(), kDoorway);
  for (const auto& [room, region] : found) {
    renumber[static_cast<size_t>(region)] = static_cast<int>(rooms_.size());
    rooms_.push_back(room);
  }
  for (int& c : cell_)
    if (c >= 0) c = renumber[static_cast<size_t>(c)];
}

int RoomSignature::RoomAt(int iw, int ih) const {
  if (iw >= 0 && ih >= 0 && iw < w_ && ih < h_ && cell_[Index(iw, ih)] >= 0)
    return cell_[Index(iw, ih)];
  int best = -1, best_d = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const int r = cell_[Index(x, y)];
      if (r < 0) continue;
      const int d = (x - iw) * (x - iw) + (y - ih) * (y - ih);
      // Rooms are numbered top to bottom, so on a tie the higher number is
      // the lower room.
      if (best < 0 || d < best_d || (d == best_d && r > best)) best = r, best_d = d;
    }
  return best;
}

void RoomSignature::Add(glm::vec2 pos, const std::string& kind) {
  const int r = RoomAt(ClearanceGrid::CellW(pos.x), ClearanceGrid::CellH(pos.y));
  if (r >= 0) ++rooms_[static_cast<size_t>(r)].holds[kind];
}

std::string RoomSignature::Text(bool letters) const {
  std::string out;
  for (size_t i = 0; i < rooms_.size(); ++i) {
    if (i > 0) out += " | ";
    if (letters) out += fmt::format("{}: ", static_cast<char>('a' + i % 26));
    out += rooms_[i].Describe();
  }
  return out;
}

std::vector<std::string> RoomSignature::Drawing() const {
  std::vector<std::string> out;
  for (int ih = 0; ih < h_; ++ih) {
    std::string row;
    for (int iw = 0; iw < w_; ++iw) {
      const size_t at = Index(iw, ih);
      const int c = cell_[at];
      row += c >= 0 ? static_cast<char>('a' + c % 26) : c == kDoorway ? '+' : void_[at] ? ' ' : '#';
    }
    out.push_back(row);
  }
  return out;
}

std::vector<const RoomSignature::Room*> RoomSignature::Ordered(Reading reading) const {
  std::vector<const Room*> out;
  for (const Room& r : rooms_) out.push_back(&r);
  const bool flip_rows = reading == Reading::TOP_BOTTOM || reading == Reading::BOTH;
  const bool flip_columns = reading == Reading::LEFT_RIGHT || reading == Reading::BOTH;
  // A mirrored room's top is its old bottom and its left its old right.
  auto key = [&](const Room* r) {
    return std::make_tuple(flip_rows ? -r->bottom : r->top, flip_columns ? -r->right : r->left);
  };
  std::stable_sort(out.begin(), out.end(), [&](const Room* a, const Room* b) { return key(a) < key(b); });
  return out;
}

bool RoomSignature::SameSize(int a, int b, int size_share) {
  const int d = std::abs(a - b);
  if (size_share <= 0) return d == 0;
  return d <= 1 || d * size_share <= std::min(a, b);
}

bool RoomSignature::Matches(const RoomSignature& other, Reading reading, int size_share) const {
  if (rooms_.size() != other.rooms_.size()) return false;
  const std::vector<const Room*> theirs = other.Ordered(reading);
  for (size_t i = 0; i < rooms_.size(); ++i) {
    const Room& a = rooms_[i];
    const Room& b = *theirs[i];
    if (a.holds != b.holds || !SameSize(a.rows(), b.rows(), size_share) ||
        !SameSize(a.columns(), b.columns(), size_share))
      return false;
  }
  return true;
}

}  // namespace heist
