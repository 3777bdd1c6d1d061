#include "engine/audio/sdl_mixer/SdlMixerBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace heist {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A WAV image of a PCM clip, so the mixer converts it to the device format
// exactly as it does files.
std::vector<uint8_t> WavImage(const AudioClip& clip) {
  uint32_t data = static_cast<uint32_t>(clip.samples().size() * sizeof(int16_t));
  uint32_t channels = static_cast<uint32_t>(clip.channels());
  uint32_t rate = static_cast<uint32_t>(clip.frequency());
  std::vector<uint8_t> out;
  out.reserve(44 + data);
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  PutLe(out, 36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, channels, 2);
  PutLe(out, rate, 4);
  PutLe(out, rate * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  tag("data");
  PutLe(out, data, 4);
  for (int16_t s : clip.samples()) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlMixerBackend::SdlMixerBackend() {
  Mix_AllocateChannels(kInitialChannels);
  channel_voice_.assign(kInitialChannels, 0);
  channel_clip_.resize(kInitialChannels);
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  channel_clip_.clear();
  for (auto& [clip, c] : chunks_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::DropUnusedChunks() {
  for (size_t c = 0; c < channel_clip_.size(); ++c)
    if (channel_clip_[c] && !Mix_Playing(static_cast<int>(c))) channel_clip_[c].reset();
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    if (it->second.clip.expired()) {
      if (it->second.chunk) Mix_FreeChunk(it->second.chunk);  // halts any channel still playing it
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  DropUnusedChunks();
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk;
  std::vector<uint8_t> image = clip->encoded().empty() ? WavImage(*clip) : std::vector<uint8_t>{};
  const std::vector<uint8_t>& bytes = clip->encoded().empty() ? image : clip->encoded();
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  // A clip the mixer cannot decode is remembered as silent, so it is
  // reported once rather than on every play.
  if (!chunk) Log::Error("audio clip '{}': the mixer cannot decode it: {}", clip->name(), Mix_GetError());
  chunks_[clip.get()] = Chunk{clip, chunk};
  return chunk;
}

int SdlMixerBackend::FreeChannel() {
  int n = static_cast<int>(channel_voice_.size());
  for (int c = 0; c < n; ++c)
    if (!Mix_Playing(c)) return c;
  if (n >= kMaxChannels) return -1;
  int grown = std::min(n * 2, kMaxChannels);
  Mix_AllocateChannels(grown);
  channel_voice_.resize(static_cast<size_t>(grown), 0);
  channel_clip_.resize(static_cast<size_t>(grown));
  return n;
}

int SdlMixerBackend::ChannelOf(int voice) const {
  if (voice <= 0) return -1;
  auto it = std::find(channel_voice_.begin(), channel_voice_.end(), voice);
  return it == channel_voice_.end() ? -1 : static_cast<int>(it - channel_voice_.begin());
}

int SdlMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  int channel = FreeChannel();
  if (channel < 0) {
    Log::Warning("audio clip '{}': all {} mixer channels busy; not played", clip->name(), kMaxChannels);
    return 0;
  }
  Mix_Volume(channel, MixVolume(volume));  // before it starts, so it never pops in loud
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("audio clip '{}': cannot play: {}", clip->name(), Mix_GetError());
    return 0;
  }
  int id = next_id_++;
  channel_voice_[static_cast<size_t>(channel)] = id;
  channel_clip_[static_cast<size_t>(channel)] = clip;
  return id;
}

void SdlMixerBackend::Stop(int voice) {
  int c = ChannelOf(voice);
  if (c < 0) return;
  Mix_HaltChannel(c);
  channel_voice_[static_cast<size_t>(c)] = 0;
  channel_clip_[static_cast<size_t>(c)].reset();
}

void SdlMixerBackend::Pause(int voice) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void SdlMixerBackend::Resume(int voice) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
  if (int c = ChannelOf(voice); c >= 0) Mix_Volume(c, MixVolume(volume));
}

bool SdlMixerBackend::IsPlaying(int voice) const {
  int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) && !Mix_Paused(c);
}

bool SdlMixerBackend::IsPaused(int voice) const {
  int c = ChannelOf(voice);
  return c >= 0 && Mix_Playing(c) && Mix_Paused(c);
}

std::shared_ptr<AudioBackend> CreateSdlMixerBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("audio: no audio device ({}); sound is off", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);  // WAV needs no codec; a missing one only costs those files
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning("audio: no audio device ({}); sound is off", Mix_GetError());
    Mix_Quit();
    // Shutting the audio subsystem down joins the device watcher thread SDL
    // started with it, which sleeps in 100 ms steps: a start on a machine
    // without a device would wait for it. The idle subsystem stays up, with
    // one reference however often this fails.
    static bool kept_failed_audio = false;
    if (kept_failed_audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // only drops this call's reference
    kept_failed_audio = true;
    return nullptr;
  }
  return std::make_shared<SdlMixerBackend>();
}

}  // namespace heist
