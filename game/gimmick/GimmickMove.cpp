/*
 * Answers a contact with FOURCE_MOVE, whatever object is passed in.
 */
#include "game/gimmick/GimmickMove.h"

namespace heist {

Gimmick::REACTION GimmickMove::OnTarget(GameObject*) { return REACTION::FOURCE_MOVE; }

}  // namespace heist
