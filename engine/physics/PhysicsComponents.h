#pragma once
// The component types of engine/physics, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterPhysicsComponents();

}  // namespace heist
