#pragma once
// Keeps a 9:16 portrait column on screens wider than 9:16 (tablets): the
// rectangle is drawn at scale b = (9/16) / aspect and grown so that, scaled,
// it still fills the screen height, centred on its pivot. On 9:16 and taller
// screens it is left at scale 1 with no extra size. Runs after the updates.
#include "engine/core/Component.h"

#include <string>

namespace heist {

class SimpleInnerArea : public ComponentOf<SimpleInnerArea> {
 public:
  static constexpr const char* kTypeName = "SimpleInnerArea";

  static constexpr float kPortraitAspect = 0.5625f;  // 9 / 16

  std::string s_rect;  // not used
  std::string s_size;  // "b, d" of the last wide-screen fit, for reading in a debugger
  float sss = 0.0f;    // not used

  void LateUpdate() override;
};

}  // namespace heist
