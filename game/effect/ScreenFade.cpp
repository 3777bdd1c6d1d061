/*
 * Derives the alpha of every graphic on the object from one step counter. OnEnable rewinds the
 * counter and applies the start value at once; UpdateOne then advances it up to steps and keeps
 * applying the result.
 */
#include "game/effect/ScreenFade.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace heist {

const FieldList& ScreenFade::Fields() {
  static const FieldList fields("alpha_from", &ScreenFade::alpha_from, "alpha_to", &ScreenFade::alpha_to, "steps",
                                &ScreenFade::steps);
  return fields;
}

float ScreenFade::AlphaAt(int32_t cnt) const {
  // With the defaults, cnt 15 of 30 gives alpha 0.5; zero or negative steps give alpha_to at once,
  // with no division.
  float t = steps > 0 ? static_cast<float>(cnt) / static_cast<float>(steps) : 1.0f;
  return alpha_from + (alpha_to - alpha_from) * std::clamp(t, 0.0f, 1.0f);
}

void ScreenFade::OnEnable() {
  cnt_ = 0;
  Apply();
}

void ScreenFade::UpdateOne() {
  if (cnt_ < steps) ++cnt_;
  Apply();
}

void ScreenFade::Apply() {
  std::vector<Graphic*> graphics;
  gameObject()->GetComponents(graphics);
  for (Graphic* g : graphics) g->color.w = AlphaAt(cnt_);
}

}  // namespace heist
