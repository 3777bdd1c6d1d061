#pragma once
// What plays sound: voices started from clips, addressed by id. An Engine
// service (engine.SetService<AudioBackend>(...)); audio sources fall back to
// a NullAudioBackend when none is set. Ids are never reused, so a stale id
// simply names a voice that has ended. Calls come from the main thread.
#include <memory>

namespace heist {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // A new voice playing `clip` from its start at `volume` (0 to 1); 0 when
  // it cannot play.
  virtual int Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Sounding now: started, not stopped, not paused and not past its end.
  virtual bool IsPlaying(int voice) const = 0;
  // Paused and still able to resume.
  virtual bool IsPaused(int voice) const = 0;
};

}  // namespace heist
