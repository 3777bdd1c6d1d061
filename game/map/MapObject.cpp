#include "game/map/MapObject.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/TransformUtil.h"

namespace heist {

HEIST_REGISTER_COMPONENT(MapObject);

void MapObject::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
