#pragma once
// A full-screen flash or fade: each time its object is shown, the alpha of
// the graphic on the same object runs from `alpha_from` to `alpha_to` over
// `steps` game steps (so it lasts as long at any frame rate), then holds.
// A flash is 1 -> 0, a fade to black 0 -> 1. Prefab fields: "alpha_from",
// "alpha_to", "steps".
#include "engine/core/Component.h"
#include "game/app/KUpdater.h"

#include <cstdint>

namespace heist {

class ScreenFade : public ComponentOf<ScreenFade, KUpdater> {
 public:
  static constexpr const char* kTypeName = "ScreenFade";

  float alpha_from = 1.0f;
  float alpha_to = 0.0f;
  int32_t steps = 30;

  // The alpha after `cnt` steps.
  float AlphaAt(int32_t cnt) const;
  int32_t count() const { return cnt_; }

  void OnEnable() override;
  static const FieldList& Fields();

 protected:
  void UpdateOne() override;

 private:
  void Apply();

  int32_t cnt_ = 0;
};

}  // namespace heist
