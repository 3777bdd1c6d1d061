#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace heist {

void RegisterAnimComponents() { ComponentRegistry::Add<Animator>(); }

}  // namespace heist
