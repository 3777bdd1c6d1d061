#pragma once
// The component types of engine/audio, registered by name for prefab files,
// and the asset kinds the layer decodes.

namespace heist {

// Registers each type once; start-up calls it through RegisterAllComponents.
void RegisterAudioComponents();

}  // namespace heist
