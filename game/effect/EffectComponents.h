#pragma once
// The component types of game/effect, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterEffectComponents();

}  // namespace heist
