/*
 * Walks the RIFF chunks after the 12-byte file header until it meets the sample data. ReadFormat
 * has to accept a format chunk first, since its checks are what let Decode divide by the frame
 * size and read each sample within its frame. ToS16 then turns one sample at a time into 16 bits,
 * and decoding ends at the first data chunk.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/audio/LittleEndian.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace heist {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;


struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  size_t block = 0;  // bytes per frame
};

bool ReadFormat(const uint8_t* p, size_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "WAV format chunk too short";
    return false;
  }
  f.tag = ReadLe16(p);
  f.channels = ReadLe16(p + 2);
  f.frequency = static_cast<int>(ReadLe32(p + 4));
  f.block = ReadLe16(p + 12);
  f.bits = ReadLe16(p + 14);
  // The extensible header carries the real format as the first two bytes
  // of its sub-format identifier.
  if (f.tag == kFormatExtensible) {
    // The sub-format starts at byte 24, so reading its first two bytes takes a chunk of at least
    // 26.
    if (size < 26) {
      error = "WAV extensible format chunk too short";
      return false;
    }
    f.tag = ReadLe16(p + 24);
  }
  const bool pcm = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool flt = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
  if (!pcm && !flt) {
    error = fmt::format("unsupported WAV encoding (format {:#x}, {} bits)", f.tag, f.bits);
    return false;
  }
  // A frame must hold all its channels: stereo at 24 bits needs a block of at least 6. Larger
  // blocks pass, and their extra bytes are skipped. Rates beyond the int range turn negative and
  // fail here too.
  if (f.channels < 1 || f.frequency <= 0 || f.block < static_cast<size_t>(f.channels) * (f.bits / 8)) {
    error = "WAV format chunk with no channels, sample rate or frame size";
    return false;
  }
  return true;
}

int16_t ToS16(const uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    double v = 0.0;
    if (f.bits == 32) {
      float x;
      uint32_t raw = ReadLe32(p);
      std::memcpy(&x, &raw, sizeof x);
      v = x;
    } else {
      uint64_t raw = static_cast<uint64_t>(ReadLe32(p)) | static_cast<uint64_t>(ReadLe32(p + 4)) << 32;
      std::memcpy(&v, &raw, sizeof v);
    }
    // Clamping does not remove a NaN, so it becomes silence here, as do infinities.
    if (!std::isfinite(v)) v = 0.0;
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  switch (f.bits) {
    // 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
    case 8: return static_cast<int16_t>((p[0] - 128) * 256);  // 8-bit samples are unsigned
    case 16: return static_cast<int16_t>(ReadLe16(p));
    // The offset past the low bytes is 1 for 24 bits and 2 for 32.
    default: return static_cast<int16_t>(ReadLe16(p + f.bits / 8 - 2));  // the top 16 bits
  }
}

}  // namespace

bool WavDecoder::Decode(const std::vector<uint8_t>& bytes, Pcm& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  Format f;
  bool have_format = false;
  size_t pos = 12;
  // pos is within the data here, so the unsigned subtraction cannot wrap; the break at the end of
  // the loop keeps that true.
  while (bytes.size() - pos >= 8) {
    const uint8_t* head = bytes.data() + pos;
    // A chunk that claims more than the file holds is cut at its end, as
    // writers that stream often leave the size unset.
    size_t size = std::min<size_t>(ReadLe32(head + 4), bytes.size() - pos - 8);
    const uint8_t* body = head + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (!ReadFormat(body, size, f, error)) return false;
      have_format = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!have_format) {
        error = "WAV data before its format chunk";
        return false;
      }
      // A partial last frame is dropped: 10 bytes with a block of 4 give 2 frames.
      const size_t frames = size / f.block;
      out.channels = std::min(f.channels, 2);
      out.frequency = f.frequency;
      out.samples.resize(frames * static_cast<size_t>(out.channels));
      const size_t width = static_cast<size_t>(f.bits / 8);
      for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < static_cast<size_t>(out.channels); ++c)
          out.samples[i * static_cast<size_t>(out.channels) + c] = ToS16(body + i * f.block + c * width, f);
      return true;
    }
    // A chunk of 5 bytes moves pos by 14: 8 of header, 5 of body and 1 of padding.
    pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    if (pos > bytes.size()) break;
  }
  error = have_format ? "WAV file with no data chunk" : "WAV file with no format chunk";
  return false;
}

}  // namespace heist
