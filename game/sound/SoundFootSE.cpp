/*
 * Plays a random entry of the table inherited from SoundSEBase, straight through PlayInfo, so
 * entry names play no part in the choice.
 */
#include "game/sound/SoundFootSE.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace heist {

const FieldList& SoundFootSE::Fields() {
  static const FieldList fields(SoundSEBase::Fields());
  return fields;
}

void SoundFootSE::PlayFootSE() {
  if (se_list.empty()) {
    // Footsteps come several times a second: one line says it all.
    if (!warned_empty_)
      Log::Warning("SoundFootSE on '{}': the footstep table is empty; footsteps are silent",
                   gameObject() ? gameObject()->name() : std::string("?"));
    warned_empty_ = true;
    return;
  }
  // The upper bound is excluded: a table of 4 gives 0 to 3. Null entries are drawn like the
  // others, so they add silent steps.
  const auto& entry = se_list[static_cast<size_t>(Random::Range(0, static_cast<int>(se_list.size())))];
  if (entry) PlayInfo(*entry);
}

}  // namespace heist
