#pragma once
// The root of a screen-space overlay UI. Its rectangle is the whole screen
// in reference units: layouts are authored for `referenceResolution`
// (1080 x 1920) and scaled by screen height, so the scale factor is
// screen height / 1920 and the canvas is (screen size / scale factor) units.
// Canvases draw by `sortOrder` (higher on top), equal orders in scene and
// hierarchy order.
//
// Prefab fields: "sort_order" (int, 0), "reference_resolution" ([w, h],
// [1080, 1920]).
//
// A root canvas drives its own Transform: position = its pivot in screen
// pixels, local scale = the scale factor; children then have Transform
// positions in screen pixels. A canvas below another canvas is laid out as
// part of that one (its sort order is not used). A disabled Canvas
// component hides its whole subtree. The first canvas that wakes installs
// the UI event system (UiEventSystem) on its engine.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace heist {

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";

  int sortOrder = 0;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};

  // Screen pixels per reference unit.
  float scaleFactor() const;
  // The canvas rectangle in reference units.
  glm::vec2 size() const;
  UiFrame frame() const;
  // True when no ancestor carries a canvas.
  bool isRootCanvas() const;
  // Reference units (origin at the canvas pivot) to screen pixels.
  glm::mat4 screenMatrix() const;
  // Sets the Transform from the current screen size.
  void Place();

  void Awake() override;
  static const FieldList& Fields();

 private:
  glm::vec2 screenSize() const;
  glm::vec2 pivot() const;
};

}  // namespace heist
