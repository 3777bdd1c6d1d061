/*
 * Simulates playback with arithmetic on a clock: each voice stores when it started and how long it
 * was paused, and Position and Ended work out the rest on demand. No timer removes ended voices;
 * they stay in voices_ until Stop or a later Play drops them. Stop, Pause, Resume and SetVolume
 * are recorded even when the id is unknown.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace heist {

const NullAudioBackend::Voice* NullAudioBackend::Find(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

double NullAudioBackend::Position(int voice) const {
  const Voice* v = Find(voice);
  if (!v) return -1.0;
  // Started at 10, paused at 13 and resumed at 18, a voice at time 20 has played 20 - 10 - 5 = 5
  // seconds. During a pause, paused_at holds the position still.
  return (v->paused ? v->paused_at : Now()) - v->started - v->paused_total;
}

bool NullAudioBackend::Ended(const Voice& v) const {
  // A looping clip of zero length counts as ended, so it is not reported as playing forever.
  if (v.loop && v.clip->length() > 0.0f) return false;
  double pos = (v.paused ? v.paused_at : Now()) - v.started - v.paused_total;
  return pos >= v.clip->length();
}

void NullAudioBackend::Record(AudioCall::Op op, int voice, float volume, bool loop) {
  const Voice* v = Find(voice);
  calls_.push_back({op, voice, v ? v->clip->name() : std::string(), volume, loop});
}

int NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  // Voices that can no longer sound are forgotten; their ids stay unused.
  std::erase_if(voices_, [&](const auto& kv) { return !kv.second.paused && Ended(kv.second); });
  int id = next_id_++;
  voices_[id] = Voice{clip, std::clamp(volume, 0.0f, 1.0f), loop, false, Now()};
  Record(AudioCall::Op::Play, id, voices_[id].volume, loop);
  // Headless runs hear nothing; the log shows what would have sounded.
  Log::Info("audio (null): play '{}' at volume {:.2f}{}", clip->name(), voices_[id].volume, loop ? ", looping" : "");
  return id;
}

void NullAudioBackend::Stop(int voice) {
  // Recorded before the erase, because Record looks up the clip name by id.
  Record(AudioCall::Op::Stop, voice);
  voices_.erase(voice);
}

void NullAudioBackend::Pause(int voice) {
  Record(AudioCall::Op::Pause, voice);
  auto it = voices_.find(voice);
  // An ended voice is left unpaused, or IsPaused would report it as able to resume.
  if (it == voices_.end() || it->second.paused || Ended(it->second)) return;
  it->second.paused = true;
  it->second.paused_at = Now();
}

void NullAudioBackend::Resume(int voice) {
  Record(AudioCall::Op::Resume, voice);
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.paused) return;
  it->second.paused = false;
  // Adds to the earlier pauses, so Position stays right after several of them.
  it->second.paused_total += Now() - it->second.paused_at;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  Record(AudioCall::Op::Volume, voice, volume);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  const Voice* v = Find(voice);
  return v && !v->paused && !Ended(*v);
}

bool NullAudioBackend::IsPaused(int voice) const {
  const Voice* v = Find(voice);
  return v && v->paused;
}

int NullAudioBackend::PlayingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const auto& kv) { return !kv.second.paused && !Ended(kv.second); }));
}

float NullAudioBackend::Volume(int voice) const {
  const Voice* v = Find(voice);
  return v ? v->volume : 0.0f;
}

}  // namespace heist
