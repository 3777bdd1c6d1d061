/*
 * Empties a scene node by destroying its last child until none remain, which ends only because
 * each child is detached at once.
 */
#include "game/app/TransformUtil.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace heist {

void TransformUtil::ClearChild(Transform* target) {
  if (!target) return;
  Engine& engine = target->gameObject().engine();
  while (target->childCount() > 0) engine.DestroyAndDetach(&target->GetChild(target->childCount() - 1)->gameObject());
}

}  // namespace heist
