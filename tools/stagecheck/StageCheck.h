#pragma once
// The content rules a packaged stage must meet before a player sees it,
// checked on exactly what the game reads: the map data through
// MapDataManager and the layout through StageInfo's walk. Each fault is one
// line "stage <id>: <node path>: <fault>".
//
// Rules:
//   - every node of the layout stands on a floor cell;
//   - the player's body reaches every treasure, key, button and goal from
//     the start, with doors shut until one of their keys is reachable,
//     without crossing a laser or a spike footprint, and never within
//     catching range of a standing guard that carries a treasure until a
//     trap whose button it reaches covers that guard;
//   - every door guards something: shut on its own, it cuts the start off
//     from a treasure, another door's key, a button or a treasure-carrying
//     guard's patrol that the start reaches with every door open;
//   - a guard that carries treasures meets the zone of a hole, weight or
//     turret whose button the player reaches (a pusher only moves guards);
//   - laser check points lie on floor cells;
//   - a walking guard reaches every patrol point and keeps wall clearance
//     along its legs, which cross no laser and no spike footprint;
//   - every template a layout names is in the start-up list;
//   - no guard sees the player at the start on the first step, nor sees
//     or reaches it over the first kIdleSteps steps while it waits there;
//   - the walk past every target takes at most kMaxWalkSeconds;
//   - no other stage of the play list has the same maze (or its mirror image);
//   - no other stage of the play list has the same rooms in the same order
//     (read straight or mirrored), room by room holding the same things and
//     of nearly the same size (see RoomSignature.h);
//   - no floor cell is walled on three sides.
#include "RoomSignature.h"

#include <glm/vec2.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace heist {

class Engine;

class StageCheck {
 public:
  // The player's body keeps its centre this far from walls along each of
  // its 8 probe rays (the player's own setting, a little over the 0.95 of
  // the bare body, so the model errs on the strict side).
  static constexpr float kPlayerReach = 1.0f;
  // A guard's 4 probe rays are 0.75 long; a patrol point must clear that by
  // kGuardMargin so the walk's last step still moves more than 0.01.
  static constexpr float kGuardReach = 0.75f;
  static constexpr float kGuardMargin = 0.05f;
  // Distance a body keeps from always-deadly zones on the way, and from a
  // standing guard's catching range.
  static constexpr float kDeadlyMargin = 0.1f;
  // A guard catches the player within this distance, seen or not.
  static constexpr float kCatchRange = 1.5f;
  // Items are taken within 2.0 and buttons pressed within 1.5 (per axis);
  // the player is asked to come a quarter unit closer than that.
  static constexpr float kTakeReach = 1.75f;
  static constexpr float kButtonReach = 1.25f;
  // Spacing of the places the reach search tries.
  static constexpr float kLattice = 0.25f;
  // A guard's patrol sight: range, cone angle (the game passes degrees to a
  // cosine that takes radians, which makes the cone about +-58 degrees) and
  // the contact range inside which it sees in every direction.
  static constexpr float kSightRange = 6.0f;
  static constexpr float kSightAngle = 90.0f;
  static constexpr float kContactRange = 0.25f;
  // Steps (5 s) a player may stand at the start, unseen, before moving.
  static constexpr int kIdleSteps = 300;
  // The player's walking speed per game step, and the longest walk past
  // every target a player accepts: 30 s, 270 units at 9 units a second,
  // about ten crossings of the tallest maze.
  static constexpr float kPlayerSpeed = 0.15f;
  static constexpr float kMaxWalkSeconds = 30.0f;
  // Two mazes of one width that differ in fewer cells than this (straight
  // or mirrored left to right, the shorter laid over the taller at its
  // closest row offset) are one maze. Honestly different stages of one
  // width differ in 9 or more; copies grown by a band of rows in 3 to 8.
  static constexpr int kMinMazeDifference = 9;
  // Rooms of two stages compared room by room are of one size when their
  // rows, and their columns, differ by at most this share of the smaller
  // (a quarter), and always when by one cell: a room a row taller, or the
  // same room in a maze two columns wider, is the room the player saw
  // before; a three-row room and a five-row room are not.
  static constexpr int kRoomSizeShare = 4;

  explicit StageCheck(Engine& engine) : engine_(engine) {}

  // The fault lines of one stage; empty when it passes.
  std::vector<std::string> Check(const std::string& stage_id);
  // The walk past every target of the stage last checked, in seconds at
  // the player's speed; 0 when the check stopped before the walk.
  float last_walk_seconds() const { return last_walk_seconds_; }
  // Identifiers of every layout under "<asset root>/stageinfo", sorted.
  static std::vector<std::string> PackagedStages(const std::string& asset_root);
  // The stage's rooms as the look-alike rule reads them; null when its map
  // or layout does not load.
  const RoomSignature* Rooms(const std::string& stage_id);

 private:
  const RoomSignature* RoomsIn(const std::string& id, const MapDataManager::MAPDATA_LIST& list);
  std::vector<std::string> SharedRooms(const std::string& id, const RoomSignature& rooms,
                                       const MapDataManager::MAPDATA_LIST& list,
                                       const std::set<std::string>& same_maze);

  Engine& engine_;
  float last_walk_seconds_ = 0.0f;
  // Each stage's rooms, read once per run: every check compares against
  // every other stage, so a full run reads each layout twice, not n times.
  std::map<std::string, std::optional<RoomSignature>> rooms_;
};

}  // namespace heist
