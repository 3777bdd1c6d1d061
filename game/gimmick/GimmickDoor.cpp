#include "game/gimmick/GimmickDoor.h"

namespace heist {

// Edge-triggered: a player already in the zone when the key is taken must
// leave and come back before the door opens.
bool GimmickDoor::OnTrigger(GameObject*, bool bOn) {
  if (!bOn || bOpen || bLock) return false;
  for (GameObject* t : target_list) SetAnimBool(t, "open", true);
  bOpen = true;
  return true;
}

std::vector<GameObject*> GimmickDoor::CheckOnTrigger(glm::vec3 pos) const {
  return ButtonsWithin(pos, kZoneX, kZoneZ);
}

}  // namespace heist
