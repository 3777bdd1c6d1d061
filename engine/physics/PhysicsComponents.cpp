/*
 * Adds BoxCollider to ComponentRegistry; another physics component would need its own Add here.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace heist {

void RegisterPhysicsComponents() { ComponentRegistry::Add<BoxCollider>(); }

}  // namespace heist
