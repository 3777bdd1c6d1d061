#pragma once
// A stage as a player remembers it: its rooms from top to bottom, each with
// its size and what it holds. Two stages with the same rooms in the same
// order play alike however their walls are notched and wherever their gaps
// sit, so the look-alike rule compares these instead of cells.
//
// The cut: a wall line is a row (or, inside a band of rows between wall
// rows, a column) whose floor cells all lie in openings of at most
// kDoorwayCells and make up at most half of it. A column counts only as a
// thin divider: floor on both sides of most of its wall cells, and wall
// pieces at least two cells long, so neither the edge of a block of wall
// nor two single stubs in one column cut a room. A wall line's floor cells
// are doorways, part of no room; a room is a 4-connected region of the
// other floor cells. Regions smaller than kMinRoomCells are pockets beside
// wall stubs and count as doorways too. A block or a row of pillars inside
// a room leaves more than half the row open, so it never cuts the room.
#include "game/map/MapDataManager.h"

#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <vector>

namespace heist {

class RoomSignature {
 public:
  static constexpr int kDoorwayCells = 3;
  static constexpr int kMinRoomCells = 4;

  // What a room can hold, in the order a description lists them.
  static const std::vector<std::string>& Kinds();

  struct Room {
    int top = 0, bottom = 0, left = 0, right = 0;  // cell bounds, inclusive
    int cells = 0;
    std::map<std::string, int> holds;  // kind -> count
    int rows() const { return bottom - top + 1; }
    int columns() const { return right - left + 1; }
    // "5x9 walk hole treasure*2": rows x columns, then each kind it holds.
    std::string Describe() const;
  };

  // The four ways of reading a stage's rooms: as drawn, and mirrored.
  enum class Reading { STRAIGHT, LEFT_RIGHT, TOP_BOTTOM, BOTH };
  static const char* Name(Reading r);

  explicit RoomSignature(const MapDataManager::FLOORDATA& floor);

  // Counts a thing of `kind` at world (x, z) in the room it stands in; a
  // thing in a doorway (a door) or a wall goes to the nearest room, the
  // lower one of two equally near (the side the player comes from).
  void Add(glm::vec2 pos, const std::string& kind);

  const std::vector<Room>& rooms() const { return rooms_; }
  // The rooms top to bottom, "|" between them; with letters, each room is
  // led by the letter Drawing() marks its cells with.
  std::string Text(bool letters = false) const;
  // The maze, one string per row: '#' wall, ' ' void, '+' doorway, a letter
  // per room.
  std::vector<std::string> Drawing() const;

  // Two room extents (rows, or columns) are one size when they differ by at
  // most a `size_share`-th of the smaller, and never less than one cell;
  // a share of 0 asks for equal extents.
  static bool SameSize(int a, int b, int size_share);
  // `other`, read the given way, has as many rooms, room by room holding
  // the same things and of one size.
  bool Matches(const RoomSignature& other, Reading reading, int size_share) const;

 private:
  static constexpr int kWall = -1;
  static constexpr int kDoorway = -2;

  std::vector<const Room*> Ordered(Reading reading) const;
  size_t Index(int iw, int ih) const { return static_cast<size_t>(ih * w_ + iw); }
  void MarkWallLines(const MapDataManager::FLOORDATA& floor);
  std::vector<bool> MarkWallRows(const MapDataManager::FLOORDATA& floor);
  static bool IsDivider(const MapDataManager::FLOORDATA& floor, int iw, int top, int bottom);
  void FillRooms();
  int RoomAt(int iw, int ih) const;

  int w_ = 0, h_ = 0;
  std::vector<int> cell_;  // per cell: room index, kWall, kDoorway; void is kWall with void_ set
  std::vector<bool> void_;
  std::vector<Room> rooms_;  // top to bottom, then left to right
};

}  // namespace heist
