/*
 * Adds the developer component types to the component registry, which has to happen before a
 * template or scene file that names one of them is loaded.
 */
#include "game/develop/DevelopComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/develop/ColCheck.h"
#include "game/develop/ColCheck2.h"
#include "game/develop/DebugMenu.h"
#include "game/develop/DevelopTools.h"
#include "game/develop/DevelopTop.h"

namespace heist {

void RegisterDevelopComponents() {
  ComponentRegistry::Add<DebugMenu>();
  ComponentRegistry::Add<DevelopTop>();
  ComponentRegistry::Add<DevelopTools>();
  ComponentRegistry::Add<ColCheck>();
  ComponentRegistry::Add<ColCheck2>();
}

}  // namespace heist
