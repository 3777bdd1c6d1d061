#include "game/map/MapGimmick.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/TransformUtil.h"

namespace heist {

HEIST_REGISTER_COMPONENT(MapGimmick);

void MapGimmick::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
