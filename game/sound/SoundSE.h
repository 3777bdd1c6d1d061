#pragma once
// The named sound effects, with a queue of plays delayed by whole frames
// (so several guard deaths in one frame do not land on one another).
//
// Prefab fields: those of SoundSEBase.
#include "game/sound/SoundSEBase.h"

#include <string>
#include <vector>

namespace heist {

struct DelayPlayData {
  int cnt = 0;  // frames still to wait
  std::string se_name;
};

class SoundSE : public ComponentOf<SoundSE, SoundSEBase> {
 public:
  static constexpr const char* kTypeName = "SoundSE";

  std::vector<DelayPlayData> delayPlayDataList;  // in the order queued

  // Plays on the (delay_cnt + 1)-th Step from now.
  void PlaySE_delay(const std::string& se_name, int delay_cnt);
  void ClearDelayData() { delayPlayDataList.clear(); }
  void Step() override;
  static const FieldList& Fields();
};

}  // namespace heist
