#pragma once
// The component types of game/admobwrapper, registered by name for prefab
// files.

namespace heist {

void RegisterAdMobComponents();

}  // namespace heist
