#pragma once
// The publisher kit's 9:16 column fitter: the same fit as the game's
// SimpleInnerArea, under the kit's own type name.
#include "game/ui/SimpleInnerArea.h"

namespace heist {

class NUVCollecting_SimpleInnerArea : public ComponentOf<NUVCollecting_SimpleInnerArea, SimpleInnerArea> {
 public:
  static constexpr const char* kTypeName = "NUVCollecting_SimpleInnerArea";
};

}  // namespace heist
