#pragma once
// The audio backend of headless runs: plays nothing, records every call for
// tests, logs each play ("audio (null): play '<clip>' ...") so a headless
// run shows what would have sounded, and tells from the clip lengths and
// its clock which voices would still be sounding.
#include "engine/audio/AudioBackend.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace heist {

struct AudioCall {
  enum class Op { Play, Stop, Pause, Resume, Volume };
  Op op = Op::Play;
  int voice = 0;
  std::string clip;   // the voice's clip name, "" for an unknown voice
  float volume = 0;   // Play and Volume
  bool loop = false;  // Play
};

class NullAudioBackend : public AudioBackend {
 public:
  // Seconds of real time; without a clock, time moves only by Advance.
  using Clock = std::function<double()>;
  explicit NullAudioBackend(Clock clock = {}) : clock_(std::move(clock)) {}

  void Advance(double seconds) { manual_ += seconds; }

  int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  bool IsPaused(int voice) const override;

  const std::vector<AudioCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int PlayingCount() const;
  // Seconds played (looping voices keep counting); -1 for an unknown voice.
  double Position(int voice) const;
  float Volume(int voice) const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    double started = 0.0;
    double paused_at = 0.0;
    double paused_total = 0.0;
  };
  double Now() const { return clock_ ? clock_() : manual_; }
  const Voice* Find(int voice) const;
  bool Ended(const Voice& v) const;
  void Record(AudioCall::Op op, int voice, float volume = 0.0f, bool loop = false);

  Clock clock_;
  double manual_ = 0.0;
  int next_id_ = 1;
  std::map<int, Voice> voices_;
  std::vector<AudioCall> calls_;
};

}  // namespace heist
