#pragma once
// The component types of engine/anim, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterAnimComponents();

}  // namespace heist
