#pragma once
// The component types of game/map, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterMapComponents();

}  // namespace heist
