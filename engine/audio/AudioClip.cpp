/*
 * Clips come from raw samples, a generated tone or the bytes of a WAV or OGG file, and each path
 * fills the private fields before the clip is handed out as const. LoadFile and DecodeClipAsset go
 * through ReadFile to FromFileData, which picks the format from the leading bytes: WAV goes to
 * WavDecoder, while Ogg is only measured by ReadOggInfo. LoadAsset goes through the asset loader
 * instead, which relies on the kinds that RegisterAssetKinds adds, so registration has to come
 * first. Decoding failures travel back as a null pointer with the reason in error.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetKindRegistry.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/LittleEndian.h"
#include "engine/audio/WavDecoder.h"
#include "engine/core/FileService.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>

namespace heist {
namespace {

struct OggInfo {
  int frequency = 0;
  int channels = 0;
  int64_t frames = 0;
};

// Length of an Ogg Vorbis or Opus stream from its headers and the granule
// position of its last page, without decoding it.
std::optional<OggInfo> ReadOggInfo(const std::vector<uint8_t>& b, std::string& error) {
  OggInfo info;
  size_t pos = 0;
  uint32_t serial = 0;
  bool first = true, opus = false;
  int64_t last_granule = -1;
  int pre_skip = 0;
  while (pos < b.size()) {
    // A page header has 27 fixed bytes, so this check covers the reads at offsets up to pos + 26.
    // The scan needs whole pages right to the end of the data: stray bytes after the last page
    // also fail the file.
    if (b.size() - pos < 27 || std::memcmp(&b[pos], "OggS", 4) != 0) {
      error = fmt::format("broken Ogg page at byte {}", pos);
      return std::nullopt;
    }
    int segments = b[pos + 26];
    if (b.size() - pos < 27u + static_cast<size_t>(segments)) {
      error = fmt::format("truncated Ogg page at byte {}", pos);
      return std::nullopt;
    }
    size_t body = 0;
    // The body length is the sum of the segment table: entries 255, 255 and 10 give 520 bytes.
    for (int i = 0; i < segments; ++i) body += b[pos + 27 + static_cast<size_t>(i)];
    size_t start = pos + 27 + static_cast<size_t>(segments);
    if (b.size() - start < body) {
      error = fmt::format("truncated Ogg page at byte {}", pos);
      return std::nullopt;
    }
    int64_t granule = static_cast<int64_t>(static_cast<uint64_t>(ReadLe32(&b[pos + 6])) |
                                           static_cast<uint64_t>(ReadLe32(&b[pos + 10])) << 32);
    uint32_t page_serial = ReadLe32(&b[pos + 14]);
    const uint8_t* p = &b[start];
    // The first page picks the stream to measure: it must hold a Vorbis or Opus header, and its
    // serial number filters the later pages, so other streams in the same file do not affect the
    // length.
    if (first) {
      serial = page_serial;
      if (body >= 16 && p[0] == 1 && std::memcmp(p + 1, "vorbis", 6) == 0) {
        info.channels = p[11];
        info.frequency = static_cast<int>(ReadLe32(p + 12));
      } else if (body >= 19 && std::memcmp(p, "OpusHead", 8) == 0) {
        opus = true;
        info.channels = p[9];
        pre_skip = p[10] | p[11] << 8;
        info.frequency = 48000;  // Opus granules always count 48 kHz samples
      } else {
        error = "not an Ogg Vorbis or Opus stream";
        return std::nullopt;
      }
      first = false;
    } else if (page_serial == serial && granule >= 0) {
      // A granule of -1 marks a page on which no packet ends; the signed type lets the test above
      // skip it.
      last_granule = std::max(last_granule, granule);
    }
    pos = start + body;
  }
  if (first || info.frequency <= 0 || info.channels <= 0) {
    error = "no usable Ogg stream header";
    return std::nullopt;
  }
  // Opus counts pre_skip samples that are not meant to be heard: a last granule of 96312 with a
  // pre_skip of 312 gives 96000 frames, or 2 seconds. If no later page had a granule, last_granule
  // is still -1 and the length becomes 0.
  info.frames = std::max<int64_t>(0, last_granule - (opus ? pre_skip : 0));
  return info;
}

AssetPtr DecodeClipAsset(const std::string& file, std::string& error) {
  auto clip = AudioClip::ReadFile(file, error);
  if (!clip) return nullptr;
  return std::make_shared<ValueAsset<const AudioClip>>(clip);
}

}  // namespace

void AudioClip::RegisterAssetKinds() {
  AssetKindRegistry::Register(AssetKind{".wav", "audio_clip", DecodeClipAsset, {}});
  AssetKindRegistry::Register(AssetKind{".ogg", "audio_clip", DecodeClipAsset, {}});
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                                    int frequency) {
  // Plain new is used because make_shared cannot reach the private constructor.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = std::clamp(channels, 1, 2);
  clip->frequency_ = std::max(frequency, 1);
  // Counts whole frames: 5 samples in stereo give 2 frames, though samples_ keeps all 5. The clamp
  // above rules out a division by zero.
  clip->frames_ = static_cast<int64_t>(samples.size()) / clip->channels_;
  clip->samples_ = std::move(samples);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Tone(std::string name, float hertz, float seconds, float amplitude,
                                                 int frequency) {
  frequency = std::max(frequency, 1);
  size_t n = static_cast<size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * frequency)));
  // At 44100 Hz each fade takes 220 samples; the n / 2 limit keeps the two fades from overlapping
  // in a very short tone. A fade of 0 skips the divisions in the loop.
  size_t fade = std::min(n / 2, static_cast<size_t>(frequency / 200));  // 5 ms
  double level = std::clamp(amplitude, 0.0f, 1.0f) * 32767.0;
  std::vector<int16_t> samples(n);
  for (size_t i = 0; i < n; ++i) {
    double env = 1.0;
    if (fade > 0) env = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(n - 1 - i) / fade});
    double s = std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / frequency);
    samples[i] = static_cast<int16_t>(std::lround(s * env * level));
  }
  return FromPcm(std::move(name), std::move(samples), 1, frequency);
}

std::shared_ptr<const AudioClip> AudioClip::FromFileData(std::string name, std::vector<uint8_t> bytes,
                                                         std::string& error) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0) {
    WavDecoder::Pcm pcm;
    if (!WavDecoder::Decode(bytes, pcm, error)) return nullptr;
    clip->samples_ = std::move(pcm.samples);
    clip->channels_ = pcm.channels;
    clip->frequency_ = pcm.frequency;
    // Decode leaves 1 or 2 channels when it succeeds, so this division is defined.
    clip->frames_ = static_cast<int64_t>(clip->samples_.size()) / clip->channels_;
    if (clip->frequency_ <= 0) {
      error = "WAV file with no sample rate";
      return nullptr;
    }
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
    auto info = ReadOggInfo(bytes, error);
    if (!info) return nullptr;
    clip->frequency_ = info->frequency;
    clip->channels_ = info->channels;
    clip->frames_ = info->frames;
  } else {
    error = "neither a WAV nor an OGG file";
    return nullptr;
  }
  // The mixer decodes from the original bytes, in the device's own format.
  clip->encoded_ = std::move(bytes);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::ReadFile(const std::string& file, std::string& error) {
  std::string why;
  std::optional<std::string> data = FileService::ReadFile(file, &why);
  if (!data) {
    error = "cannot read: " + why;
    return nullptr;
  }
  std::vector<uint8_t> bytes(data->begin(), data->end());
  return FromFileData(std::filesystem::path(file).stem().string(), std::move(bytes), error);
}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& file) {
  std::string error;
  auto clip = ReadFile(file, error);
  if (!clip) Log::Error("{}: {}", file, error);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadAsset(const std::string& asset_root, std::string_view path) {
  if (std::string why; !AssetLoader::IsSafePath(path, &why)) {
    Log::Error("audio clip '{}': refused path: {}", path, why);
    return nullptr;
  }
  return AssetLoader::LoadSharedValue<const AudioClip>(asset_root, path, "audio_clip");
}

}  // namespace heist
