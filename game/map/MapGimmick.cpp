#include "game/map/MapGimmick.h"

#include "game/app/TransformUtil.h"

namespace heist {

void MapGimmick::ClearData() { TransformUtil::ClearChild(transform()); }

}  // namespace heist
