#pragma once
// The figures of one stage as the game builds it: its place in the stage
// order, maze size, guards by patrol logic, traps by kind, treasures and
// doors, read from the scene after the first step.
#include <map>
#include <string>

namespace heist {

struct StageFigures {
  int index = -1;  // place in the stage order, -1 when the order lacks it
  std::string id;
  int width = 0, height = 0;  // maze cells
  int standing = 0, walking = 0, chain = 0;  // guards by logic
  std::map<std::string, int> traps;          // by kind name
  int treasures = 0;
  int doors = 0;
  bool built = false;

  static StageFigures Of(const std::string& stage_id);
  // "hole 1, laser 2", or "-" with none.
  std::string TrapText() const;
};

}  // namespace heist
