/*
 * Makes the menu's holder on first demand and returns the same one afterwards. Its Awake loads the
 * template and places the copy under the holder, which keeps the menu alive across scene loads
 * with it. Menu stays null when that fails, so callers must check it.
 */
#include "game/publisherkit/NUVCollectingMenuSingleton.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/publisherkit/NUVCollectingMenu.h"

namespace heist {

NUVCollectingMenuSingleton* NUVCollectingMenuSingleton::CreateInstance(Engine& engine) {
  // A menu of another engine (an earlier run in the same process) is not ours.
  if (Insntace && !Insntace->destroyed() && &Insntace->engine() == &engine) return Insntace;
  GameObject* obj = engine.CreateGameObject(kObjectName);
  engine.scenes().DontDestroyOnLoad(obj);
  Insntace = obj->AddComponent<NUVCollectingMenuSingleton>();
  return Insntace;
}

void NUVCollectingMenuSingleton::Awake() {
  AssetPtr asset = AssetLoader::Of(engine()).LoadNow(kTemplatePath);
  const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
  GameObject* copy = t && t->gameObject()
                         ? engine().Instantiate(*t->gameObject(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), transform())
                         : nullptr;
  Menu = copy ? copy->GetComponent<NUVCollectingMenu>() : nullptr;
  if (!Menu) {
    Log::Error("publisher menu: no menu template with NUVCollectingMenu at '{}'", kTemplatePath);
    return;
  }
  // Sets the wanted state along with the root, so the menu's LateUpdate does not show it again.
  Menu->SetActiveSoon(false);
}

void NUVCollectingMenuSingleton::OnDestroy() {
  // Only the current holder clears the pointer; an older one destroyed late must not wipe out its
  // successor.
  if (Insntace == this) Insntace = nullptr;
}

}  // namespace heist
