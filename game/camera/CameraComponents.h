#pragma once
// The component types of game/camera, registered by name for prefab files.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterCameraComponents();

}  // namespace heist
