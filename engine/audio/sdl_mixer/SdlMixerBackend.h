#pragma once
// The audio backend over SDL_mixer channels: one channel per voice, more
// channels allocated when every one is busy. Clips become mixer chunks on
// first play and are freed once no one holds the clip; a channel holds its
// clip while it sounds, so a one-shot of a clip nobody else keeps plays to
// its end.
#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace heist {

class SdlMixerBackend : public AudioBackend {
 public:
  // Use CreateSdlMixerBackend(); this expects an opened mixer.
  SdlMixerBackend();
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  bool IsPaused(int voice) const override;

 private:
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  void DropUnusedChunks();
  int FreeChannel();
  int ChannelOf(int voice) const;

  std::map<const AudioClip*, Chunk> chunks_;
  std::vector<int> channel_voice_;  // voice on each channel, 0 for none
  std::vector<std::shared_ptr<const AudioClip>> channel_clip_;  // what each channel plays
  int next_id_ = 1;
};

// Opens the default audio device through SDL_mixer; none, with one log
// line, when no device opens.
std::shared_ptr<AudioBackend> CreateSdlMixerBackend();

}  // namespace heist
