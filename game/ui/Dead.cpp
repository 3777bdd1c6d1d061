/*
 * Keeps the restart button hidden while the animator plays and passes its tap to the application.
 * Without an animator, the button shows at the first Step.
 */
#include "game/ui/Dead.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/ui/ScreenAppLink.h"

namespace heist {

void Dead::Init() {
  Setup(10);
  AddButtonCallback("RestartStage", [this] { OnRestartStage(); });
}

void Dead::Step() {
  auto* anim = GetComponent<Animator>();
  SetButtonVisible("RestartStage", !(anim && anim->IsPlaying()));
}

void Dead::OnRestartStage() {
  if (auto* app = ScreenAppLink::Find(engine(), "Dead", "RestartStage")) app->RestartStage();
}

}  // namespace heist
