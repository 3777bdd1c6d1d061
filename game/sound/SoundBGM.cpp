/*
 * Runs the music as a small state machine that Update advances. PlayBgm and StopBgm choose the
 * phase and load its timer; the Step methods then move the volume and start, resume or pause the
 * source. All timed phases count down the same bgm_vol_timer, so entering one must reload it.
 * isPlayingBGM turns true at the first start and stays true, which tells later starts to resume
 * with the shorter fade.
 */
#include "game/sound/SoundBGM.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/sound/SoundAssets.h"

#include <algorithm>

namespace heist {

const FieldList& SoundBGM::Fields() {
  static const FieldList fields("BGM_DELAY_TIME", &SoundBGM::BGM_DELAY_TIME, "BGM_FADE_IN_TIME",
                                &SoundBGM::BGM_FADE_IN_TIME, "BGM_FADE_IN_TIME_UNPAUSE",
                                &SoundBGM::BGM_FADE_IN_TIME_UNPAUSE, "bgm", &SoundBGM::bgm_name, "max_bgm_vol",
                                &SoundBGM::max_bgm_vol, &SoundBGM::bgm);
  return fields;
}

void SoundBGM::OnFieldsLoaded(JsonFields&) {
  max_bgm_vol = std::clamp(max_bgm_vol, 0.0f, 1.0f);
  // A negative time has no meaning for a phase; it counts as none.
  BGM_DELAY_TIME = std::max(BGM_DELAY_TIME, 0.0f);
  BGM_FADE_IN_TIME = std::max(BGM_FADE_IN_TIME, 0.0f);
  BGM_FADE_IN_TIME_UNPAUSE = std::max(BGM_FADE_IN_TIME_UNPAUSE, 0.0f);
}

void SoundBGM::Awake() {
  // A clip set beforehand wins over the name. This has to precede the first Source call, which
  // hands the clip over just once, when it creates the source.
  if (!bgm && !bgm_name.empty()) bgm = SoundAssets::LoadClip(bgm_name);
}

void SoundBGM::Start() { Source(); }

AudioSource& SoundBGM::Source() {
  if (!bgmSource) {
    bgmSource = gameObject()->AddComponent<AudioSource>();
    bgmSource->loop = true;
    bgmSource->SetClip(bgm);
  }
  return *bgmSource;
}

void SoundBGM::PlayBgm() {
  bgm_state = BgmState::Delay;
  bgm_vol_timer = BGM_DELAY_TIME;
  AudioSource& source = Source();
  // Pausing keeps the position, so StepDelay can resume from it once the silence is over.
  if (source.isPlaying()) source.Pause();
}

void SoundBGM::StopBgm(float duration) {
  // Both get the same value because StepFadeOut divides one by the other: the ratio starts at 1
  // and falls to 0.
  bgm_vol_timer = fade_out_duration = duration;
  bgm_state = BgmState::FadeOut;
}

void SoundBGM::Update() {
  float dt = engine().time().deltaTime;
  switch (bgm_state) {
    case BgmState::Delay:
      StepDelay(dt);
      break;
    case BgmState::FadeIn:
      StepFadeIn(dt);
      break;
    case BgmState::FadeOut:
      StepFadeOut(dt);
      break;
    case BgmState::Stop:
    case BgmState::Play:
      break;
  }
}

void SoundBGM::StepDelay(float dt) {
  bgm_vol_timer -= dt;
  // With a delay of 0.5 and frames of 0.2 the timer goes 0.3, 0.1, -0.1, so the third frame starts
  // the fade; the overshoot is dropped.
  if (bgm_vol_timer > 0.0f) return;
  bgm_state = BgmState::FadeIn;
  AudioSource& source = Source();
  // Silenced before playback begins, or the track would come in at the volume the last phase left.
  source.SetVolume(0.0f);
  float fade = 0.0f;
  if (isPlayingBGM) {
    fade = BGM_FADE_IN_TIME_UNPAUSE;
    if (source.isPaused()) source.UnPause();
    // Stopped behind this component's back: start over rather than stay silent.
    else if (!source.isPlaying())
      source.Play();
  } else {
    isPlayingBGM = true;
    fade = BGM_FADE_IN_TIME;
    source.Play();
  }
  bgm_vol_timer = fade_in_duration = fade;
}

void SoundBGM::StepFadeIn(float dt) {
  bgm_vol_timer -= dt;
  if (bgm_vol_timer <= 0.0f) {
    bgm_vol_timer = 0.0f;
    bgm_state = BgmState::Play;
  }
  // With a fade of 5 and 4 seconds left, part is (5 - 4) / 5 = 0.2, so a maximum of 0.5 gives
  // volume 0.1. A zero-length fade goes straight to full volume.
  float part = fade_in_duration > 0.0f ? (fade_in_duration - bgm_vol_timer) / fade_in_duration : 1.0f;
  Source().SetVolume(max_bgm_vol * part);
}

void SoundBGM::StepFadeOut(float dt) {
  AudioSource& source = Source();
  bgm_vol_timer -= dt;
  if (bgm_vol_timer <= 0.0f) {
    bgm_vol_timer = 0.0f;
    bgm_state = BgmState::Stop;
    source.Pause();
  }
  // For a one-second fade with 0.25 left and a maximum of 0.5, the level is 0.125. A zero duration
  // gives silence at once and avoids the division.
  float level = fade_out_duration > 0.0f ? bgm_vol_timer / fade_out_duration * max_bgm_vol : 0.0f;
  // A fade-out that starts below full volume (mid fade-in) never raises it.
  if (level <= source.volume()) source.SetVolume(level);
}

}  // namespace heist
