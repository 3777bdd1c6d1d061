/*
 * Awake places the two templates and switches the developer top off; Start looks whether it has
 * been switched on since and, if not, shows the debug menu. Outside a developer build both
 * pointers stay null, so Start does nothing there.
 */
#include "game/develop/DevelopTools.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/develop/DevelopBuild.h"

namespace heist {

// At wake-up, so that start-up finds the developer top when it wakes.
void DevelopTools::Awake() {
  if (!DevelopBuild::IsOn(engine())) return;
  debug_menu = Place(kDebugMenuTemplate);
  develop_top = Place(kDevelopTopTemplate);
  if (develop_top) develop_top->SetActive(false);
}

void DevelopTools::Start() {
  if (debug_menu && !(develop_top && develop_top->activeSelf())) debug_menu->SetActive(true);
}

GameObject* DevelopTools::Place(const char* path) {
  AssetPtr asset = AssetLoader::Of(engine()).LoadNow(path);
  const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
  // A failed load and an asset of another kind both end in null, which Awake and Start check for.
  if (!t || !t->gameObject()) {
    Log::Error("DevelopTools: \"{}\" names no template; the developer build goes without it", path);
    return nullptr;
  }
  return engine().Instantiate(*t->gameObject(), transform());
}

}  // namespace heist
