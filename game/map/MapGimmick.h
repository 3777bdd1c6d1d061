#pragma once
// The stage's gimmicks, as children of the "MapGimmick" object. For now it
// only tears them down with the map; placing and running them is added
// with the traps.
#include "engine/core/Component.h"

namespace heist {

class MapGimmick : public ComponentOf<MapGimmick> {
 public:
  static constexpr const char* kTypeName = "MapGimmick";

  void ClearData();
};

}  // namespace heist
