#pragma once
// The one music track: a short silence, a fade-in, play, and a fade-out
// that pauses it, so that the next start resumes the track where it was
// instead of restarting it every stage. Phases advance by frame time.
//
// Prefab fields: "bgm" (clip name, see SoundAssets), "max_bgm_vol",
// "BGM_DELAY_TIME", "BGM_FADE_IN_TIME", "BGM_FADE_IN_TIME_UNPAUSE".
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace heist {

class AudioClip;
class AudioSource;

enum class BgmState : int32_t { Stop = 0, Delay = 1, FadeIn = 2, Play = 3, FadeOut = 4 };

class SoundBGM : public ComponentOf<SoundBGM> {
 public:
  static constexpr const char* kTypeName = "SoundBGM";

  float BGM_DELAY_TIME = 0.5f;
  float BGM_FADE_IN_TIME = 5.0f;
  float BGM_FADE_IN_TIME_UNPAUSE = 1.0f;
  std::shared_ptr<const AudioClip> bgm;
  std::string bgm_name;  // what `bgm` is loaded from
  float max_bgm_vol = 0.5f;
  AudioSource* bgmSource = nullptr;
  float bgm_vol_timer = 0.0f;
  float fade_in_duration = 0.0f;
  float fade_out_duration = 0.0f;
  BgmState bgm_state = BgmState::Stop;
  bool isPlayingBGM = false;

  // (Re)starts after BGM_DELAY_TIME, from any phase.
  void PlayBgm();
  // Fades out over `duration` seconds, then pauses.
  void StopBgm(float duration);

  void Awake() override;
  void Start() override;
  void Update() override;
  static const FieldList& Fields();

 protected:
  void OnFieldsLoaded(JsonFields& f) override;

 private:
  AudioSource& Source();
  void StepDelay(float dt);
  void StepFadeIn(float dt);
  void StepFadeOut(float dt);
};

}  // namespace heist
