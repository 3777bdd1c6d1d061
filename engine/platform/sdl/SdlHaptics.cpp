/*
 * Rumbles a game controller through SDL, looking for the device on demand. Each Rumble call asks
 * Controller, which keeps the open device while it stays attached and otherwise closes it and
 * searches again.
 */
#include "engine/platform/sdl/SdlHaptics.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace heist {

SdlHaptics::~SdlHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlHaptics::Controller() {
  if (!started_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Warning("haptics: game controllers not available on this platform: {}", SDL_GetError());
      return nullptr;
    }
    // Set only on success, so a failed start is tried again on the next call and the destructor
    // quits only what was started.
    started_ = true;
  }
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  // Lets SDL notice devices plugged in or removed before the list is walked.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) return controller_ = c;
    if (c) SDL_GameControllerClose(c);
  }
  return nullptr;
}

bool SdlHaptics::Rumble(std::uint32_t milliseconds) {
  SDL_GameController* c = Controller();
  return c && SDL_GameControllerRumble(c, 0xFFFF, 0xFFFF, milliseconds) == 0;
}

}  // namespace heist
