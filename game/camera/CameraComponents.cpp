/*
 * Adds the camera component types to the registry in one call, so that prefab files can name them.
 */
#include "game/camera/CameraComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/DebugTopView.h"
#include "game/camera/TopViewCamera.h"

namespace heist {

void RegisterCameraComponents() { ComponentRegistry::Add<TopViewCamera, BirdViewCamera, DebugTopView>(); }

}  // namespace heist
