#pragma once
// The component types of game/publisherkit, registered by name for prefab files.

namespace heist {

void RegisterPublisherKitComponents();

}  // namespace heist
