#pragma once
// What the command line asks of a frame driver.
#include <optional>
#include <string>

#include "engine/core/InputScript.h"

namespace heist {

struct RunOptions {
  float dt = 1.0f / 60.0f;   // headless fixed frame delta
  long frames = -1;          // quit after this many frames; -1: run until quit
  int screen_width = 1080;   // headless screen size
  int screen_height = 1920;
  int window_width = 540;    // window size
  int window_height = 960;
  std::optional<InputScript> input;  // replayed script
  std::string record_path;           // where to write the session's input
  std::string screenshot_path;
  long screenshot_frame = 1;
};

}  // namespace heist
