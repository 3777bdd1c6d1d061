#pragma once
// The walk over every active canvas that layout, drawing and ray casts
// share: root canvases in draw order, and below each one its graphics in
// hierarchy pre-order with screen rectangles, canvas-group alpha and the
// canvas groups' ray-cast flags. Pure data: nothing here needs GL.
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <vector>

namespace heist {

class Canvas;
class Engine;
class GameObject;
class Graphic;

struct UiElement {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  UiRect screen;               // pixels, bottom-left origin, axis-aligned
  float alpha = 1.0f;          // product of the enclosing canvas groups' alpha
  float pixelScale = 1.0f;     // screen pixels per unit of the graphic's own space
  bool blocksRaycasts = true;  // false when an enclosing canvas group lets rays through
};

struct UiRaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
};

class UiTree {
 public:
  // Active root canvases with an enabled Canvas, in draw order.
  static std::vector<Canvas*> Canvases(Engine& engine);
  // Lays out every canvas and lists its enabled graphics in draw order.
  static void Collect(Engine& engine, std::vector<UiElement>& out);
  // Every ray-cast target under the screen point, front to back (last drawn
  // first). Canvas groups with blocksRaycasts off hide their subtree from
  // rays whatever their alpha; inactive objects are never hit.
  static std::vector<UiRaycastResult> RaycastAll(Engine& engine, const glm::vec2& screen_point);

  // The root canvas on or above `obj`; none outside any canvas.
  static Canvas* RootCanvasOf(const GameObject& obj);
  // The rectangle `obj` offers its children (no placement).
  static UiFrame FrameOf(const GameObject& obj);
  // Places `obj` against its parent's frame and returns its own frame.
  static UiFrame Advance(GameObject& obj, const UiFrame& parent);
  // From `obj`'s own space to screen pixels (world space outside a canvas).
  static glm::mat4 ScreenMatrix(const GameObject& obj);
  // False when an enabled canvas group on `obj` or above it is not interactable.
  static bool GroupsInteractable(const GameObject& obj);
};

}  // namespace heist
