/*
 * Answers a contact with SPIKE_DIE and keeps no state itself.
 */
#include "game/gimmick/GimmickSpikeWall.h"

namespace heist {

Gimmick::REACTION GimmickSpikeWall::OnTarget(GameObject*) { return REACTION::SPIKE_DIE; }

}  // namespace heist
