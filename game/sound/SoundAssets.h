#pragma once
// Where the game's sounds are: the build synthesises every clip into one
// folder (see tools/soundgen), named after the sound it plays. Tables in
// prefabs name a clip by that name without its extension ("item_get").
#include <memory>
#include <string>
#include <string_view>

namespace heist {

class AudioClip;

class SoundAssets {
 public:
  // The folder of the generated clips.
  static const std::string& Root();
  // The clip of that name, shared with everyone who holds it; none with one
  // log line naming the file when it is missing or broken.
  static std::shared_ptr<const AudioClip> LoadClip(std::string_view name);
};

}  // namespace heist
