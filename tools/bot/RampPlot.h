#pragma once
// The difficulty ramp as a picture: one column per stage in play order,
// the upper panel the bot's shortest clear in steps, the lower panel the
// attempts it needed (both scaled to their largest value), a red stub for
// a stage it could not clear. Grid lines every 500 steps and 10 attempts,
// labelled on the left; every tenth stage's index below each panel.
#include <string>
#include <vector>

namespace heist {

class RampPlot {
 public:
  struct Column {
    long steps = 0;
    int attempts = 0;
    bool cleared = false;
  };
  // False (logged) when the PNG cannot be written.
  static bool Write(const std::string& path, const std::vector<Column>& columns);
};

}  // namespace heist
