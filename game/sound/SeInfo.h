#pragma once
// One entry of a sound table: the name callers play it by, its volume and
// its clip. "clip" in a prefab names a generated clip (SoundAssets).
#include <memory>
#include <string>

namespace heist {

class AudioClip;

struct SeInfo {
  std::string name;
  float vol = 1.0f;  // 0 to 1
  std::shared_ptr<const AudioClip> clip;
  std::string clip_name;  // what `clip` is loaded from
};

}  // namespace heist
