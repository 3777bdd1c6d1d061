#pragma once
// The component types of game/chara, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterCharaComponents();

}  // namespace heist
