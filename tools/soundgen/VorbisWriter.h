#pragma once
// Encodes float samples (-1 to 1, interleaved) as an Ogg Vorbis file.
#include <string>
#include <vector>

namespace soundgen {

// Writes `path` through a temporary file renamed over it, so an interrupted
// build never leaves a half file the game would try to play. False with
// `error` set on failure.
bool WriteOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels, int rate,
                    float quality, std::string& error);

}  // namespace soundgen
