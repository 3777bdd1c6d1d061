#pragma once
// A sound asset: its name, length and format, with decoded 16-bit samples
// when they could be decoded without an audio device. WAV files decode here
// (so headless runs know their samples and length); OGG Vorbis and Opus
// files keep their encoded bytes for the mixer to decode and read their
// length from the stream headers. Immutable once made, shared by sources.
// The asset loader knows ".wav" and ".ogg" as the kind "audio_clip": its
// assets are ValueAsset<const AudioClip>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class AudioClip {
 public:
  // From interleaved 16-bit samples; `channels` 1 or 2.
  static std::shared_ptr<const AudioClip> FromPcm(std::string name, std::vector<int16_t> samples, int channels,
                                                  int frequency);
  // A sine tone with short fades at both ends so it does not click.
  static std::shared_ptr<const AudioClip> Tone(std::string name, float hertz, float seconds, float amplitude = 0.5f,
                                               int frequency = 44100);
  // From the bytes of a WAV or OGG file; none with `error` set otherwise.
  static std::shared_ptr<const AudioClip> FromFileData(std::string name, std::vector<uint8_t> bytes,
                                                       std::string& error);
  // Reads a file; none with `error` set. The clip is named after the file
  // without its folder and extension. Logs nothing, so asset-loader
  // workers can use it.
  static std::shared_ptr<const AudioClip> ReadFile(const std::string& file, std::string& error);
  // The ".wav" and ".ogg" "audio_clip" kinds of the asset loader.
  static void RegisterAssetKinds();
  // ReadFile that logs "<file>: <fault>" on failure.
  static std::shared_ptr<const AudioClip> LoadFile(const std::string& file);
  // "<asset root>/<path>.wav", else ".ogg", through the asset loader's
  // shared cache: one clip while anyone holds it and the file is unchanged.
  // Paths that climb out of the asset root are refused with a log line.
  static std::shared_ptr<const AudioClip> LoadAsset(const std::string& asset_root, std::string_view path);

  const std::string& name() const { return name_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  // Interleaved samples; empty for a clip that only the mixer decodes.
  const std::vector<int16_t>& samples() const { return samples_; }
  // The file image for the mixer's own decoder; empty for PCM clips.
  const std::vector<uint8_t>& encoded() const { return encoded_; }

 private:
  AudioClip() = default;

  std::string name_;
  int frequency_ = 0;
  int channels_ = 0;
  int64_t frames_ = 0;
  std::vector<int16_t> samples_;
  std::vector<uint8_t> encoded_;
};

}  // namespace heist
