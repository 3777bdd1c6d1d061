/*
 * A permitted press fetches or makes the shared menu, sets its close callback and shows it at
 * once.
 */
#include "game/publisherkit/ButtonNUVCollectingMenu.h"

#include "engine/core/Log.h"
#include "game/publisherkit/NUVCollectingMenu.h"
#include "game/publisherkit/NUVCollectingMenuSingleton.h"

namespace heist {

void ButtonNUVCollectingMenu::Act() {
  NUVCollectingMenuSingleton* single = NUVCollectingMenuSingleton::CreateInstance(engine());
  NUVCollectingMenu* menu = single ? single->Menu : nullptr;
  if (!menu) {
    Log::Error("publisher menu button: the menu could not be made");
    return;
  }
  // Only the wanted state changes here; the menu's LateUpdate switches the root off.
  menu->onClickClose = [menu] { menu->NextActiveState = false; };
  menu->SetActiveSoon(true);
}

}  // namespace heist
