/*
 * Answers false on entering and leaving alike, where the base answers true.
 */
#include "game/gimmick/GimmickGoal.h"

namespace heist {

bool GimmickGoal::OnTrigger(GameObject*, bool) { return false; }

}  // namespace heist
