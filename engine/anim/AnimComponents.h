#pragma once
// The component types of engine/anim, registered by name for prefab files,
// and the asset kinds the layer decodes.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterAnimComponents();

}  // namespace heist
