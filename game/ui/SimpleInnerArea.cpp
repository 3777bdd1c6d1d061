/*
 * Scales a rectangle down on screens wider than 9:16 and enlarges it to make up for the lost
 * height. It reads the screen size every frame, and writes scale and size only when they differ,
 * so a settled layout is left untouched.
 */
#include "game/ui/SimpleInnerArea.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace heist {

namespace {
constexpr float kSame = 1e-10f;  // squared distance below which a value is already set

float Dist2(const glm::vec3& a, const glm::vec3& b) { return glm::dot(a - b, a - b); }
float Dist2(const glm::vec2& a, const glm::vec2& b) { return glm::dot(a - b, a - b); }
}  // namespace

void SimpleInnerArea::LateUpdate() {
  auto* rt = GetComponent<RectTransform>();
  const Input& input = engine().input();
  if (!rt || input.screenWidth <= 0 || input.screenHeight <= 0) return;
  const float a = static_cast<float>(input.screenWidth) / static_cast<float>(input.screenHeight);
  if (a > kPortraitAspect) {
    const float b = kPortraitAspect / a;
    if (Dist2(transform()->localScale(), {b, b, 1.0f}) >= kSame) transform()->SetLocalScale({b, b, 1.0f});
    // This height already includes the sizeDelta set earlier, so the fit settles over several
    // frames. With vertically stretched anchors, b = 0.75 and a parent height of 1000, d goes 250,
    // 312.5 and on towards 333.3, where 1333.3 * 0.75 = 1000.
    const float h = rt->rect().height();
    const float d = h - b * h;
    s_size = fmt::format("{0}, {1}", b, d);
    if (Dist2(rt->sizeDelta, {0.0f, d}) >= kSame) rt->sizeDelta = {0.0f, d};
  } else {
    // Undoes an earlier wide fit when the screen becomes narrow again.
    if (Dist2(transform()->localScale(), glm::vec3(1.0f)) >= kSame) transform()->SetLocalScale(glm::vec3(1.0f));
    if (Dist2(rt->sizeDelta, glm::vec2(0.0f)) >= kSame) rt->sizeDelta = {0.0f, 0.0f};
  }
}

}  // namespace heist
