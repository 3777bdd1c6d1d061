/*
 * Hands the application's twelve component types to the engine's ComponentRegistry in one call.
 * The types are template arguments, so the list is fixed at compile time, and each one's header is
 * included above.
 */
#include "game/app/AppComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/AppKitLink.h"
#include "game/app/AppMain.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/MainSceneLauncher.h"
#include "game/app/NetManager.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/SceneTemplates.h"
#include "game/app/SettingData.h"
#include "game/app/StageInfo.h"

namespace heist {

void RegisterAppComponents() {
  ComponentRegistry::Add<SettingData, NetManager, ResourceLoader, GlobalObject, ResourceManager, StageInfo,
                         GameStageConfig, GameStage, AppMain, MainSceneLauncher, AppKitLink, SceneTemplates>();
}

}  // namespace heist
