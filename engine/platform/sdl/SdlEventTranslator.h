#pragma once
// Turns SDL events into the engine's input events, the same records an
// input script holds, so a live session and its replay go through one
// path. Positions become framebuffer pixels with the origin at the
// bottom-left. Where no touch device exists, the left mouse button also
// acts as finger 0.
#include "engine/core/InputScript.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace heist {

class SdlEventTranslator {
 public:
  // Framebuffer pixels and window points (mouse events come in points).
  void SetScreen(int drawable_w, int drawable_h, int window_w, int window_h);
  void SetMouseAsTouch(bool on) { mouse_as_touch_ = on; }

  // Appends the input events `e` stands for (none for other events).
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);

  // Appends `e`, folding it into the previous event when both only move
  // the same pointer: the input state comes out the same.
  static void AppendCoalesced(std::vector<InputEvent>& events, const InputEvent& e);

 private:
  glm::vec2 FromWindow(int x, int y) const;
  int FingerFor(int64_t sdl_finger, bool create);

  float drawable_w_ = 540, drawable_h_ = 960;
  float scale_x_ = 1, scale_y_ = 1;
  bool mouse_as_touch_ = true;
  bool mouse_touching_ = false;
  std::map<int64_t, int> fingers_;
};

}  // namespace heist
