/*
 * Adds a frame-counted queue to the named effects: PlaySE_delay appends, and Step counts each
 * entry down and plays those that are due.
 */
#include "game/sound/SoundSE.h"

namespace heist {

const FieldList& SoundSE::Fields() {
  static const FieldList fields(SoundSEBase::Fields());
  return fields;
}

void SoundSE::PlaySE_delay(const std::string& se_name, int delay_cnt) {
  delayPlayDataList.push_back({delay_cnt, se_name});
}

void SoundSE::Step() {
  for (size_t i = 0; i < delayPlayDataList.size();) {
    DelayPlayData& d = delayPlayDataList[i];
    if (d.cnt > 0) {
      --d.cnt;
      ++i;
      continue;
    }
    // A negative delay plays now rather than waiting forever.
    std::string name = std::move(d.se_name);
    delayPlayDataList.erase(delayPlayDataList.begin() + static_cast<std::ptrdiff_t>(i));
    PlaySE(name);
  }
}

}  // namespace heist
