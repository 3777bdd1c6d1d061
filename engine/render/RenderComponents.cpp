/*
 * Makes the renderer's component types known to the component registry in one call, with the list
 * of types kept in one place.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"

namespace heist {

void RegisterRenderComponents() {
  ComponentRegistry::Add<Camera, SpriteRenderer, MeshRenderer, Light, ParticleEmitter>();
}

}  // namespace heist
