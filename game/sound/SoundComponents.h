#pragma once
// The component types of game/sound, registered by name for prefab files.

namespace heist {

void RegisterSoundComponents();

}  // namespace heist
