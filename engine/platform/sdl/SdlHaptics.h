#pragma once
// Haptics through SDL's game-controller rumble: the first connected
// controller that rumbles. The controller subsystem starts on first use,
// so a run that never vibrates never scans for devices.
#include "engine/core/Haptics.h"

typedef struct _SDL_GameController SDL_GameController;

namespace heist {

class SdlHaptics : public Haptics {
 public:
  SdlHaptics() = default;
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  bool Rumble(std::uint32_t milliseconds) override;

 private:
  // The open controller, reopened when it was unplugged; none when no
  // connected controller rumbles.
  SDL_GameController* Controller();

  SDL_GameController* controller_ = nullptr;
  bool started_ = false;
};

}  // namespace heist
