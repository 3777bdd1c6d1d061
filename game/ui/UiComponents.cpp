/*
 * Enters the UI component types of the game in the component registry through one function.
 * SimpleUIBase is not entered itself, only screens built on it. A new component of this kind needs
 * its header included above and its own Add line below.
 */
#include "game/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/Dead.h"
#include "game/ui/ErrorScene.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/HomeTop.h"
#include "game/ui/Popup.h"
#include "game/ui/SimpeSafeArea.h"
#include "game/ui/SimpleInnerArea.h"
#include "game/ui/SystemUI.h"
#include "game/ui/UILang.h"

namespace heist {

void RegisterGameUiComponents() {
  ComponentRegistry::Add<SimpeSafeArea>();
  ComponentRegistry::Add<SimpleInnerArea>();
  ComponentRegistry::Add<UILang>();
  ComponentRegistry::Add<FrontScreen>();
  ComponentRegistry::Add<FrontUI>();
  ComponentRegistry::Add<HomeTop>();
  ComponentRegistry::Add<Popup>();
  ComponentRegistry::Add<SystemUI>();
  ComponentRegistry::Add<Dead>();
  ComponentRegistry::Add<ErrorScene>();
}

}  // namespace heist
