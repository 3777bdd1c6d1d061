#pragma once
// The publisher kit's safe-area fitter: the same fit as the game's
// SimpeSafeArea (its rectangle stretched over the screen's safe area
// whenever the screen changes), under the kit's own type name.
#include "game/ui/SimpeSafeArea.h"

namespace heist {

class NUVCollecting_SimpeSafeArea : public ComponentOf<NUVCollecting_SimpeSafeArea, SimpeSafeArea> {
 public:
  static constexpr const char* kTypeName = "NUVCollecting_SimpeSafeArea";
};

}  // namespace heist
