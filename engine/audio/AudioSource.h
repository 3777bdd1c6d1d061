#pragma once
// Plays clips on its object through the engine's AudioBackend service (a
// NullAudioBackend is installed when none is set): one main clip with loop
// and volume, plus overlapping one-shots. Pause, UnPause and Stop act on the
// main clip and the one-shots alike; a one-shot keeps the volume it started
// with, while SetVolume changes the main clip at once (fades rely on it).
// Disabling the source or its object stops it, and a disabled source (or
// one on an inactive object) does not play: nothing would stop it later.
//
// Prefab fields: "clip" (asset path without extension, loaded in Awake),
// "loop", "volume", "playOnAwake".
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace heist {

class AudioBackend;
class AudioClip;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  std::string clipPath;
  bool loop = false;  // read by Play
  bool playOnAwake = false;

  // Changing the clip stops the main clip.
  void SetClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  float volume() const { return volume_; }
  void SetVolume(float volume);

  // Starts the clip from its beginning (nothing without a clip, or while
  // the source is not active and enabled: one warning per source).
  void Play();
  void Pause();
  // Continues what Pause stopped, where it stopped.
  void UnPause();
  void Stop();
  // Plays `clip` once at volume × `volume_scale`, over whatever plays.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume_scale = 1.0f);
  // The main clip or a one-shot is sounding (not while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // A clone takes the settings and the clip, never the voices of the original.
  static const FieldList& Fields();
  void OnFieldsLoaded(JsonFields& f) override;

 private:
  AudioBackend& Backend() const;
  bool Playable() const;
  std::vector<int> Voices() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  int voice_ = 0;
  mutable std::vector<int> one_shots_;
  bool paused_ = false;
  mutable bool warned_ = false;  // the disabled-play warning was given
};

}  // namespace heist
