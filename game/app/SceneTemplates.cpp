#include "game/app/SceneTemplates.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace heist {

const FieldList& SceneTemplates::Fields() {
  static const FieldList fields("templates", &SceneTemplates::templates);
  return fields;
}

// At wake-up, so the screens exist before any component of the scene starts
// and binds them.
void SceneTemplates::Awake() {
  for (const std::string& path : templates) {
    AssetPtr asset = AssetLoader::Of(engine()).LoadNow(path);
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    if (!t || !t->gameObject()) {
      Log::Error("SceneTemplates: \"{}\" names no template; left out of \"{}\"", path, gameObject()->name());
      continue;
    }
    engine().Instantiate(*t->gameObject(), transform());
  }
}

}  // namespace heist
