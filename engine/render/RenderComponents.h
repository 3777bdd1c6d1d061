#pragma once
// The component types of engine/render, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterRenderComponents();

}  // namespace heist
