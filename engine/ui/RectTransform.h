#pragma once
// The UI rectangle of an object, laid out inside its parent's rectangle (or
// the canvas at the root). Units are canvas reference units (1080 x 1920
// authored, see Canvas); screen pixels come out of worldCorners().
//
// Prefab fields:
//   "anchor_min", "anchor_max"  [x, y] fractions of the parent rectangle,
//                               default [0.5, 0.5] both (a fixed-size box)
//   "pivot"                     [x, y] fraction of the own rectangle, [0.5, 0.5]
//   "anchored_position"         [x, y] pivot offset from the anchor point, [0, 0]
//   "size_delta"                [x, y] size beyond the anchored span, [100, 100]
// Scale and rotation are the object's Transform ("scale" of the node); the
// node's "position" x and y give way to the anchored placement when the
// object first wakes (z is kept). Screen rectangles are axis-aligned boxes
// around rotated corners.
//
// The pivot's place is kept in the Transform's local position (parent pivot
// at the origin), so Transform::position() of a UI object under an
// unscaled canvas root is its pivot in screen pixels, and code that moves a
// UI object through its Transform moves the rectangle. When the parent's
// rectangle changes (another screen size, new anchors), the local position
// follows so that the anchored position is kept.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace heist {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges included.
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A rectangle as its children see it: size and pivot in its own space,
// whose origin is the pivot.
struct UiFrame {
  glm::vec2 size{0.0f};
  glm::vec2 pivot{0.5f};
  UiRect rect() const { return {-pivot * size, (glm::vec2(1.0f) - pivot) * size}; }
};

class RectTransform : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  // Plain fields; writing them directly keeps the anchored position, as the
  // setters below do.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};

  // The pivot's offset from the anchor reference point.
  glm::vec2 anchoredPosition();
  void SetAnchoredPosition(const glm::vec2& p);
  // Stretches to the parent: anchors (0,0)-(1,1), no size delta, at the centre.
  void StretchToParent();
  // Sets the size delta so that the rectangle has this size.
  void SetSize(const glm::vec2& size);

  // The rectangle in its own space (origin at the pivot).
  UiRect rect();
  glm::vec2 size() { return rect().size(); }
  // Screen-pixel corners (origin bottom-left, z 0) in the order bottom-left,
  // top-left, top-right, bottom-right. Outside any canvas: world corners.
  std::array<glm::vec3, 4> worldCorners();
  // The axis-aligned screen rectangle around worldCorners().
  UiRect screenRect();

  // Moves the Transform's local position for the parent's current
  // rectangle; the UI walk and the queries above call it.
  void Place(const UiFrame& parent);
  // This rectangle's frame for a parent frame.
  UiFrame FrameIn(const UiFrame& parent) const { return {SizeIn(parent.size), pivot}; }
  glm::vec2 SizeIn(const glm::vec2& parent_size) const { return parent_size * (anchorMax - anchorMin) + sizeDelta; }
  // Where the pivot sits, in the parent's space, at anchored position zero.
  glm::vec2 AnchorReference(const UiFrame& parent) const;

  void Awake() override;
  static const FieldList& Fields();

 private:
  void PlaceChain();

  glm::vec2 initial_anchored_{0.0f};
  bool placed_ = false;          // the local position has been set from the anchored position
  glm::vec2 last_reference_{0.0f};  // the anchor reference the local position was placed against
};

}  // namespace heist
