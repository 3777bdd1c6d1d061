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

  // Binds the siblings as early as they are there, so that other
  // components may play sounds from their own Start; Start binds those
  // added after this one and warns about any still missing.
  void Awake() override { Bind(); }
  void Start() override;
  void Update() override { enemy_dead_num = 0; }

 private:
  void Bind();
  void PlaySE(const char* name);
};

}  // namespace heist
