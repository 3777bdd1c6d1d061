#pragma once
// The stage's collectable items, as children of the "MapObject" object. For
// now it only tears them down with the map; placing and taking items is
// added with the treasures and keys.
#include "engine/core/Component.h"

namespace heist {

class MapObject : public ComponentOf<MapObject> {
 public:
  static constexpr const char* kTypeName = "MapObject";

  void ClearData();
};

}  // namespace heist
