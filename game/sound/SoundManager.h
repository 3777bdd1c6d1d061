#pragma once
// The one door to the game's sound, on the application root beside its
// three players: the music (SoundBGM), the named effects (SoundSE) and the
// footsteps (SoundFootSE), bound from the same object. Guard deaths that
// come in one frame are spread over the next frames so they stay audible
// one by one.
#include "engine/core/Component.h"

#include <cstdint>

namespace heist {

class SoundBGM;
class SoundSE;
class SoundFootSE;

class SoundManager : public ComponentOf<SoundManager> {
 public:
  static constexpr const char* kTypeName = "SoundManager";

  SoundBGM* soundBGM = nullptr;
  SoundSE* soundSE = nullptr;
  SoundFootSE* soundFootSE = nullptr;
  int32_t enemy_dead_num = 0;  // guard deaths asked for in this frame

  void PlayBgm();
  // One-second fade-out.
  void StopBgm();
  void PlayDeadPC();
  void PlayDeadEnemy();
  void PlayStageClear();
  void PlayFootSE();
  void PlayGimmickButton();
  void PlayGimmickPress();
  void PlayItemGet();
  void PlayWarning();
  void PlayBiriBiri();
  void PlayWaw();

  // Binds the siblings early, so that other components may play sounds
  // from their own Start.
  void Awake() override;
  void Update() override { enemy_dead_num = 0; }

 private:
  void PlaySE(const char* name);
};

}  // namespace heist
