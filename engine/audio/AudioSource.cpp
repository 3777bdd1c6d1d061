/*
 * A source turns its calls into backend voices: voice_ is the main clip's id, with 0 for none, and
 * one_shots_ holds the overlapping ones. Reaching the backend needs the engine, so the public
 * methods check gameObject() or Playable() first. Awake loads the clip from clipPath and has to
 * run before OnEnable, which starts it when playOnAwake is set; OnDisable stops everything. Pause
 * sets paused_, which decides what UnPause and Play do with the held voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace heist {

AudioBackend& AudioSource::Backend() const {
  Engine& e = engine();
  if (AudioBackend* b = e.Service<AudioBackend>()) return *b;
  // The null backend reads unscaled time, so its voices end by that clock and not by scaled game
  // time. Once installed, it is what later calls find as the service.
  auto null = std::make_shared<NullAudioBackend>([clock = &e] { return clock->time().unscaledTime; });
  e.SetService<AudioBackend>(null);
  return *null;
}
std::vector<int> AudioSource::Voices() const {
  std::vector<int> all = one_shots_;
  if (voice_) all.push_back(voice_);
  return all;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves its voice playing.
  if (clip == clip_) return;
  if (voice_ && gameObject()) Backend().Stop(voice_);
  voice_ = 0;
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ && gameObject()) Backend().SetVolume(voice_, volume_);
}

bool AudioSource::Playable() const {
  if (isActiveAndEnabled()) return true;
  // Nothing would ever stop it: OnDisable has run already.
  if (!warned_)
    Log::Warning("audio source on '{}': cannot play while it is disabled",
                 gameObject() ? gameObject()->name() : std::string("?"));
  warned_ = true;
  return false;
}

void AudioSource::Play() {
  if (!Playable()) return;
  AudioBackend& b = Backend();
  if (voice_) b.Stop(voice_);
  voice_ = clip_ ? b.Play(clip_, volume_, loop) : 0;
  // One-shots paused with the source were left behind by this restart.
  if (paused_)
    for (int v : one_shots_) b.Stop(v);
  // Left in the list, they could not be resumed: UnPause returns early once paused_ is false.
  if (paused_) one_shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (!gameObject() || paused_) return;
  AudioBackend& b = Backend();
  bool any = false;
  for (int v : Voices())
    if (b.IsPlaying(v)) {
      b.Pause(v);
      any = true;
    }
  // Pausing a silent source leaves paused_ false.
  paused_ = any;
}

void AudioSource::UnPause() {
  if (!gameObject() || !paused_) return;
  AudioBackend& b = Backend();
  for (int v : Voices())
    if (b.IsPaused(v)) b.Resume(v);
  paused_ = false;
}

void AudioSource::Stop() {
  paused_ = false;
  if (!gameObject() || (!voice_ && one_shots_.empty())) return;
  AudioBackend& b = Backend();
  for (int v : Voices()) b.Stop(v);
  voice_ = 0;
  one_shots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale) {
  if (!clip || !Playable()) return;
  AudioBackend& b = Backend();
  // Drops ended one-shots so that the list does not grow with each call; paused ones stay because
  // UnPause still needs their ids.
  std::erase_if(one_shots_, [&](int v) { return !b.IsPlaying(v) && !b.IsPaused(v); });
  if (int v = b.Play(clip, std::clamp(volume_ * volume_scale, 0.0f, 1.0f), false)) one_shots_.push_back(v);
}

bool AudioSource::isPlaying() const {
  if (!gameObject()) return false;
  AudioBackend& b = Backend();
  std::erase_if(one_shots_, [&](int v) { return !b.IsPlaying(v) && !b.IsPaused(v); });
  for (int v : Voices())
    if (b.IsPlaying(v)) return true;
  return false;
}

void AudioSource::Awake() {
  // LoadAsset logs the file and the fault when this fails.
  if (!clip_ && !clipPath.empty()) clip_ = AudioClip::LoadAsset(engine().application().assetRoot(), clipPath);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

const FieldList& AudioSource::Fields() {
  static const FieldList fields("clip", &AudioSource::clipPath, "loop", &AudioSource::loop, "volume",
                                &AudioSource::volume_, "playOnAwake", &AudioSource::playOnAwake, &AudioSource::clip_);
  return fields;
}

// Loading writes volume_ directly, past the clamp in SetVolume.
void AudioSource::OnFieldsLoaded(JsonFields&) { volume_ = std::clamp(volume_, 0.0f, 1.0f); }

}  // namespace heist
