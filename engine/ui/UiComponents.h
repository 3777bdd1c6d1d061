#pragma once
// The component types of engine/ui, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterUiComponents();

}  // namespace heist
