/*
 * Derives the canvas's scale, size and placement from the current screen height. The other
 * measures build on screenSize, scaleFactor and pivot, and Place writes the result to the
 * Transform, first on waking and then whenever it is called.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiEventSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace heist {

glm::vec2 Canvas::screenSize() const {
  const Input& in = engine().input();
  return {static_cast<float>(std::max(in.screenWidth, 0)), static_cast<float>(std::max(in.screenHeight, 0))};
}

glm::vec2 Canvas::pivot() const {
  const RectTransform* rt = GetComponent<RectTransform>();
  return rt ? rt->pivot : glm::vec2(0.5f);
}

float Canvas::scaleFactor() const {
  float h = screenSize().y;
  // A zero screen or reference would make every size infinite.
  if (h <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // A 720 x 1280 screen with a reference height of 1920 gives 0.667, so the canvas is 1080 x 1920
  // units.
  return h / referenceResolution.y;
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

UiFrame Canvas::frame() const { return {size(), pivot()}; }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

glm::mat4 Canvas::screenMatrix() const {
  float s = scaleFactor();
  glm::vec2 at = pivot() * screenSize();
  // Points are scaled first and then moved, so (0, 0) lands on the pivot's pixel.
  return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(at, 0.0f)), glm::vec3(s, s, 1.0f));
}

void Canvas::Place() {
  float s = scaleFactor();
  glm::vec3 at(pivot() * screenSize(), 0.0f);
  Transform* t = transform();
  // Writes only values that differ, so an unchanged screen leaves the Transform alone.
  if (t->position() != at) t->SetPosition(at);
  if (t->localScale() != glm::vec3(s, s, 1.0f)) t->SetLocalScale({s, s, 1.0f});
}

void Canvas::Awake() {
  UiEventSystem::Ensure(engine());
  if (isRootCanvas()) Place();
}

const FieldList& Canvas::Fields() {
  static const FieldList fields("sort_order", &Canvas::sortOrder, "reference_resolution", &Canvas::referenceResolution);
  return fields;
}

}  // namespace heist
