/*
 * Binds the screen's only button to a handler that logs the choice and then quits the application.
 */
#include "game/ui/ErrorScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace heist {

void ErrorScene::Init() {
  Setup(10);
  AddButtonCallback("ButtonEndApp", [this] { OnButtonEndApp(); });
}

void ErrorScene::OnButtonEndApp() {
  Log::Info("ErrorScene: end chosen; the application ends");
  engine().application().Quit();
}

}  // namespace heist
