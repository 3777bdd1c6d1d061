#pragma once
// The content rules a packaged stage must meet before a player sees it,
// checked on exactly what the game reads: the map data through
// MapDataManager and the layout through StageInfo's walk. Each fault is one
// line "stage <id>: <node path>: <fault>".
//
// Rules:
//   - every node of the layout stands on a floor cell;
//   - the player's body reaches every treasure, key, button and goal from
//     the start, with doors shut until one of their keys is reachable, and
//     without crossing a laser or a spike footprint;
//   - a guard that carries treasures meets the zone of a hole, weight or
//     turret whose button the player reaches (a pusher only moves guards);
//   - laser check points lie on floor cells;
//   - a walking guard reaches every patrol point and keeps wall clearance
//     along its legs, which cross no laser and no spike footprint;
//   - every template a layout names is in the start-up list.
#include <glm/vec2.hpp>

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
  // Distance a body keeps from always-deadly zones on the way.
  static constexpr float kDeadlyMargin = 0.1f;
  // Items are taken within 2.0 and buttons pressed within 1.5 (per axis);
  // the player is asked to come a quarter unit closer than that.
  static constexpr float kTakeReach = 1.75f;
  static constexpr float kButtonReach = 1.25f;
  // Spacing of the places the reach search tries.
  static constexpr float kLattice = 0.25f;

  explicit StageCheck(Engine& engine) : engine_(engine) {}

  // The fault lines of one stage; empty when it passes.
  std::vector<std::string> Check(const std::string& stage_id);
  // Identifiers of every layout under "<asset root>/stageinfo", sorted.
  static std::vector<std::string> PackagedStages(const std::string& asset_root);

 private:
  Engine& engine_;
};

}  // namespace heist
