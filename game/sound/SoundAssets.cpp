/*
 * Resolves clip names under one root folder, "sound" unless the build defines HEIST_SOUND_ROOT,
 * and leaves the loading to AudioClip.
 */
#include "game/sound/SoundAssets.h"

#include "engine/audio/AudioClip.h"

#ifndef HEIST_SOUND_ROOT
#define HEIST_SOUND_ROOT "sound"
#endif

namespace heist {

const std::string& SoundAssets::Root() {
  static const std::string root = HEIST_SOUND_ROOT;
  return root;
}

std::shared_ptr<const AudioClip> SoundAssets::LoadClip(std::string_view name) {
  return AudioClip::LoadAsset(Root(), name);
}

}  // namespace heist
