#pragma once
// Footsteps: each request plays one entry of the table picked at random,
// so a walk does not repeat one sound.
//
// Prefab fields: those of SoundSEBase.
#include "game/sound/SoundSEBase.h"

namespace heist {

class SoundFootSE : public ComponentOf<SoundFootSE, SoundSEBase> {
 public:
  static constexpr const char* kTypeName = "SoundFootSE";

  // With an empty table: silence, and one warning for the component's life.
  void PlayFootSE();
  static const FieldList& Fields();

 private:
  bool warned_empty_ = false;
};

}  // namespace heist
