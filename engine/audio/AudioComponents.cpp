/*
 * Makes the audio source component and the clip asset kinds known to their registries.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace heist {

void RegisterAudioComponents() {
  ComponentRegistry::Add<AudioSource>();
  AudioClip::RegisterAssetKinds();
}

}  // namespace heist
