// WAV files decode in plain code, the same with or without an audio device.
#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace heist {
namespace {

// Appends the low `bytes` bytes of v, least significant first as RIFF needs on any host: Put(out,
// 8000, 4) adds 40 1f 00 00 in hex. Higher bits are dropped silently.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// t must hold at least four characters; its terminator is not copied.
void Tag(std::vector<uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

// The rows below fill this by position, so reordering the fields changes their meaning. `sub`
// reaches the file only when tag is 0xFFFE.
struct Layout {
  uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t sub = 1;  // the format inside an extensible header
  int channels = 1;
  int bits = 16;
  bool odd_chunk_first = false;  // a padded odd-sized chunk before "fmt "
};

// A WAV image with `samples` (already encoded, interleaved) as its data.
std::vector<uint8_t> Wav(const Layout& l, const std::vector<uint8_t>& samples) {
  std::vector<uint8_t> out;
  Tag(out, "RIFF");
  Put(out, 0, 4);  // size: readers take the file's own length
  Tag(out, "WAVE");
  if (l.odd_chunk_first) {
    Tag(out, "LIST");
    // The pad is left out of the size, so a reader that skips just three bytes lands on it and
    // misses "fmt ".
    Put(out, 3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
  }
  const bool ext = l.tag == 0xFFFE;
  Tag(out, "fmt ");
  // 40 is the 16 basic bytes, a 2-byte extension length and the 22 bytes it announces (2 + 4 + 2 +
  // 14).
  Put(out, ext ? 40 : 16, 4);
  Put(out, l.tag, 2);
  Put(out, static_cast<uint64_t>(l.channels), 2);
  Put(out, 8000, 4);
  Put(out, static_cast<uint64_t>(8000 * l.channels * l.bits / 8), 4);
  // Integer division: 12-bit mono gives 1 and 4-bit mono gives 0, values that only the rejected
  // layouts produce.
  Put(out, static_cast<uint64_t>(l.channels * l.bits / 8), 2);
  Put(out, static_cast<uint64_t>(l.bits), 2);
  if (ext) {
    Put(out, 22, 2);
    Put(out, static_cast<uint64_t>(l.bits), 2);
    Put(out, 0, 4);
    Put(out, l.sub, 2);
    out.insert(out.end(), 14, 0);
  }
  Tag(out, "data");
  // No pad follows odd-sized data, so the three-byte 8-bit row ends right at its last sample.
  Put(out, samples.size(), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out;
  for (float f : values) {
    uint32_t raw;
    // Copies the bit pattern; a cast would convert the value, and reading through a uint32_t
    // pointer would break aliasing rules.
    std::memcpy(&raw, &f, sizeof raw);
    Put(out, raw, 4);
  }
  return out;
}

TEST(WavDecoderTest, ReadsEveryPcmAndFloatLayout) {
  struct Case {
    const char* name;
    Layout layout;
    std::vector<uint8_t> data;
    int channels;
    std::vector<int16_t> samples;
  };
  // Expected values by hand: 8-bit 255 is (255 - 128) * 256 = 32512; float 0.5 is 0.5 * 32767 =
  // 16383.5, rounded to 16384, which is also why -1.0 gives -32767 and not -32768.
  const Case cases[] = {
      {"8-bit is unsigned", {1, 1, 1, 8}, {0, 128, 255}, 1, {-32768, 0, 32512}},
      {"16-bit stereo", {1, 1, 2, 16}, {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f}, 2, {1, -1, -32768, 32767}},
      {"24-bit keeps the top bits", {1, 1, 1, 24}, {0xff, 0x34, 0x12, 0x00, 0x00, 0x80}, 1, {0x1234, -32768}},
      {"32-bit keeps the top bits", {1, 1, 1, 32}, {0, 0, 0x34, 0x12}, 1, {0x1234}},
      {"float is clamped", {3, 1, 1, 32}, Floats({0.5f, -1.0f, 2.0f}), 1, {16384, -32767, 32767}},
      {"extensible PCM", {0xFFFE, 1, 1, 16}, {0x10, 0x00}, 1, {16}},
      {"extensible float", {0xFFFE, 3, 1, 32}, Floats({0.25f}), 1, {8192}},
      {"wider layouts keep the front pair", {1, 1, 4, 16}, {1, 0, 2, 0, 3, 0, 4, 0}, 2, {1, 2}},
      {"odd chunks are padded", {1, 1, 1, 16, true}, {7, 0}, 1, {7}},
      {"a partial last frame is dropped", {1, 1, 2, 16}, {1, 0, 2, 0, 3, 0}, 2, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavDecoder::Pcm pcm;
    std::string error;
    // A failed decode ends the whole test, so later rows do not run.
    ASSERT_TRUE(WavDecoder::Decode(Wav(c.layout, c.data), pcm, error)) << error;
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.frequency, 8000);
    EXPECT_EQ(pcm.samples, c.samples);
  }
}

TEST(WavDecoderTest, NamesWhatIsWrongWithABrokenFile) {
  std::vector<uint8_t> no_data = Wav({}, {});
  no_data.resize(no_data.size() - 8);  // drop the data chunk header
  // Built by hand because Wav() puts "fmt " ahead of the data.
  std::vector<uint8_t> data_first;
  Tag(data_first, "RIFF");
  Put(data_first, 0, 4);
  Tag(data_first, "WAVE");
  Tag(data_first, "data");
  Put(data_first, 2, 4);
  Put(data_first, 0, 2);
  struct Case {
    std::vector<uint8_t> bytes;
    // Matched as a substring, so a row may give just the part of the message it cares about.
    const char* fault;
  };
  const Case cases[] = {
      {{'R', 'I', 'F', 'F'}, "not a RIFF WAVE file"},
      {Wav({2, 1, 1, 4}, {0}), "unsupported WAV encoding (format 0x2, 4 bits)"},  // ADPCM
      {Wav({1, 1, 1, 12}, {0, 0}), "unsupported WAV encoding"},
      {Wav({1, 1, 0, 16}, {}), "no channels"},
      {no_data, "no data chunk"},
      {data_first, "data before its format chunk"},
  };
  for (const Case& c : cases) {
    WavDecoder::Pcm pcm;
    std::string error;
    EXPECT_FALSE(WavDecoder::Decode(c.bytes, pcm, error)) << c.fault;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace heist
