#include "game/map/MapObject.h"

#include "game/app/TransformUtil.h"

namespace heist {

void MapObject::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
