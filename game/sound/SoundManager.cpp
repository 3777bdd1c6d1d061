/*
 * Turns game events into calls on the three sibling players. Each request goes through a bound
 * pointer and is dropped when that player is missing, so callers need no checks. The one shared
 * state is enemy_dead_num, which PlayDeadEnemy raises and Update clears each frame.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundSE.h"

namespace heist {

void SoundManager::Bind() {
  // Pointers already set are kept, so the second call from Start only fills gaps.
  if (!soundBGM) soundBGM = GetComponent<SoundBGM>();
  if (!soundSE) soundSE = GetComponent<SoundSE>();
  if (!soundFootSE) soundFootSE = GetComponent<SoundFootSE>();
}

void SoundManager::Start() {
  Bind();
  if (!soundBGM || !soundSE || !soundFootSE)
    Log::Warning("SoundManager: missing on its object:{}{}{}; those sounds are silent", soundBGM ? "" : " SoundBGM",
                 soundSE ? "" : " SoundSE", soundFootSE ? "" : " SoundFootSE");
}

void SoundManager::PlaySE(const char* name) {
  if (soundSE) soundSE->PlaySE(name);
}

void SoundManager::PlayBgm() {
  if (soundBGM) soundBGM->PlayBgm();
}
void SoundManager::StopBgm() {
  if (soundBGM) soundBGM->StopBgm(1.0f);
}
void SoundManager::PlayFootSE() {
  if (soundFootSE) soundFootSE->PlayFootSE();
}

void SoundManager::PlayDeadEnemy() {
  // The first death (k = 0) plays at once. For k = 1 the delay is 1 to 4, for k = 2 it is 6 to 9,
  // so two delayed deaths of one frame never share a delay.
  int32_t k = enemy_dead_num;
  // The k-th extra death of a frame lands in its own 5-frame slot, 1 to 4
  // frames into it, so each pop is heard.
  if (k == 0)
    PlaySE("dead_mofu");
  else if (soundSE)
    soundSE->PlaySE_delay("dead_mofu", Random::Range(1, 5) + 5 * k - 5);
  enemy_dead_num += 1;
}

void SoundManager::PlayDeadPC() { PlaySE("scream"); }
void SoundManager::PlayStageClear() { PlaySE("stage_clear"); }
void SoundManager::PlayGimmickButton() { PlaySE("gimmick_button"); }
void SoundManager::PlayGimmickPress() { PlaySE("gimmick_press"); }
void SoundManager::PlayItemGet() { PlaySE("item_get"); }
void SoundManager::PlayWarning() { PlaySE("warning"); }
void SoundManager::PlayBiriBiri() { PlaySE("biribiri"); }
void SoundManager::PlayWaw() { PlaySE("waw"); }

}  // namespace heist
