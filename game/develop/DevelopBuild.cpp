/*
 * Tells whether the developer option is set and finds objects by name through the scenes' root
 * transforms, so that switched-off ones are found too.
 */
#include "game/develop/DevelopBuild.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/app/NodeChecker.h"

namespace heist {

bool DevelopBuild::IsOn(const Engine& engine) { return !engine.application().launchOption(kLaunchOption).empty(); }

GameObject* DevelopBuild::FindAny(Engine& engine, std::string_view name) {
  auto search = [name](const Scene& scene) -> GameObject* {
    for (const auto& root : scene.roots())
      if (Transform* t = NodeChecker::FindByName(&root->transform(), -1, name)) return &t->gameObject();
    return nullptr;
  };
  for (const auto& scene : engine.scenes().scenes())
    if (GameObject* found = search(*scene)) return found;
  // Searched last, so an object in a listed scene wins over one of the same name here.
  return search(engine.scenes().persistentScene());
}

}  // namespace heist
