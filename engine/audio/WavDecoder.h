#pragma once
// RIFF WAVE files to interleaved 16-bit samples, in plain code so that
// clips know their samples and length on machines without an audio device
// or library. Reads integer PCM of 8, 16, 24 and 32 bits and IEEE float of
// 32 and 64 bits, also inside the extensible format header; keeps at most
// two channels (the front pair of a wider layout).
#include <cstdint>
#include <string>
#include <vector>

namespace heist {

class WavDecoder {
 public:
  struct Pcm {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;              // 1 or 2
    int frequency = 0;
  };

  // False with `error` naming the fault ("... WAV ...").
  static bool Decode(const std::vector<uint8_t>& bytes, Pcm& out, std::string& error);
};

}  // namespace heist
