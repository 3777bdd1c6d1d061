/*
 * Looks up the application flow afresh on each call; a missing "App" and a missing component both
 * give a warning and null, which callers must test for.
 */
#include "game/ui/ScreenAppLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace heist {

ScreenAppLink* ScreenAppLink::Find(Engine& engine, std::string_view who, std::string_view call) {
  GameObject* app = engine.Find("App");
  ScreenAppLink* link = app ? app->GetComponent<ScreenAppLink>() : nullptr;
  if (!link) Log::Warning("{}: no application flow on \"App\"; {} does nothing", who, call);
  return link;
}

}  // namespace heist
