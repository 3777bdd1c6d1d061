#pragma once
// What the UI layer hands the renderer each frame: screen-space quads and
// texts, back to front, in pixels with the origin at the bottom-left. The
// renderer draws these without knowing the UI toolkit that made them.
#include "engine/image/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace heist {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct UiDrawItem {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  glm::vec2 min{0.0f};   // screen rect, bottom-left
  glm::vec2 max{0.0f};   // screen rect, top-right
  glm::vec4 color{1.0f};  // multiplied by the canvas-group alpha already
  float corner_radius = 0.0f;  // pixels; 0 for square corners
  TexturePtr texture;          // none: plain colour
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1
  // Text only.
  std::string text;
  float font_size = 32.0f;  // pixels on screen
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
};

}  // namespace heist
