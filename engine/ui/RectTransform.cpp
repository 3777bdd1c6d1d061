/*
 * Turns anchors, pivot and size into a pivot position held in the Transform, so moves made through
 * the Transform and layout changes add up. Place shifts that position by however far the anchor
 * reference has moved since last time. Reading or setting the anchored position first runs
 * PlaceChain, which walks down from the root, because both measure against last_reference_ and
 * need it current.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiTree.h"

#include <glm/vec4.hpp>

#include <algorithm>

namespace heist {

glm::vec2 RectTransform::AnchorReference(const UiFrame& parent) const {
  UiRect pr = parent.rect();
  glm::vec2 lo = pr.min + anchorMin * parent.size;
  glm::vec2 hi = pr.min + anchorMax * parent.size;
  return lo + (hi - lo) * pivot;
}

void RectTransform::Place(const UiFrame& parent) {
  glm::vec2 ref = AnchorReference(parent);
  glm::vec3 lp = transform()->localPosition();
  // The first placement overwrites x and y; later ones add only the difference, so a reference
  // going from 50 to 80 moves the object by 30 and keeps its offset.
  if (!placed_) {
    placed_ = true;
    lp.x = ref.x + initial_anchored_.x;
    lp.y = ref.y + initial_anchored_.y;
  } else if (ref != last_reference_) {
    lp.x += ref.x - last_reference_.x;
    lp.y += ref.y - last_reference_.y;
  } else {
    return;
  }
  last_reference_ = ref;
  transform()->SetLocalPosition(lp);
}

void RectTransform::PlaceChain() {
  std::vector<GameObject*> chain;
  // Gathered leaf to root, then run in reverse, since each frame is computed from its parent's.
  for (Transform* t = transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
  UiFrame frame;
  std::for_each(chain.rbegin(), chain.rend(), [&](GameObject* o) { frame = UiTree::Advance(*o, frame); });
}

glm::vec2 RectTransform::anchoredPosition() {
  PlaceChain();
  glm::vec3 lp = transform()->localPosition();
  return glm::vec2(lp.x, lp.y) - last_reference_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& p) {
  PlaceChain();
  glm::vec3 lp = transform()->localPosition();
  transform()->SetLocalPosition({last_reference_.x + p.x, last_reference_.y + p.y, lp.z});
}

void RectTransform::StretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  SetAnchoredPosition(glm::vec2(0.0f));
}

void RectTransform::SetSize(const glm::vec2& size) {
  Transform* p = transform()->parent();
  UiFrame parent = p ? UiTree::FrameOf(p->gameObject()) : UiFrame{};
  // Solves SizeIn for the delta: a parent 400 wide, anchors 0 to 1 and a wanted width of 300 give
  // -100.
  sizeDelta = size - parent.size * (anchorMax - anchorMin);
}

UiRect RectTransform::rect() { return UiTree::FrameOf(*gameObject()).rect(); }

std::array<glm::vec3, 4> RectTransform::worldCorners() {
  PlaceChain();
  UiRect r = rect();
  glm::mat4 m = UiTree::ScreenMatrix(*gameObject());
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(r.min.x, r.min.y), at(r.min.x, r.max.y), at(r.max.x, r.max.y), at(r.max.x, r.min.y)};
}

UiRect RectTransform::screenRect() {
  auto c = worldCorners();
  // Seeded with a real corner, as a zero start would stretch the box to the screen origin.
  UiRect out{glm::vec2(c[0]), glm::vec2(c[0])};
  for (const auto& p : c) {
    out.min = glm::min(out.min, glm::vec2(p));
    out.max = glm::max(out.max, glm::vec2(p));
  }
  return out;
}

void RectTransform::Awake() { PlaceChain(); }

// A clone keeps the placement state: its Transform already holds the placed
// local position, which would otherwise be placed a second time.
const FieldList& RectTransform::Fields() {
  static const FieldList fields("anchor_min", &RectTransform::anchorMin, "anchor_max", &RectTransform::anchorMax,
                                "pivot", &RectTransform::pivot, "anchored_position", &RectTransform::initial_anchored_,
                                "size_delta", &RectTransform::sizeDelta, &RectTransform::placed_,
                                &RectTransform::last_reference_);
  return fields;
}

}  // namespace heist
