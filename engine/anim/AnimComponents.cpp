/*
 * Hooks the animation layer into the component registry and the asset decoders through a single
 * start-up call.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"

namespace heist {

void RegisterAnimComponents() {
  ComponentRegistry::Add<Animator>();
  AnimatorController::RegisterAssetKind();
}

}  // namespace heist
