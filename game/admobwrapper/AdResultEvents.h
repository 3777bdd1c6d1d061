#pragma once
// What a caller of the ad manager hears back: at most one result per
// request. The caller owns the record; the manager holds it until then.
#include "game/admobwrapper/AdEvent.h"

namespace heist {

struct RewardResultEvents {
  AdEvent<> OnFail;
  AdEvent<> OnRewarded;  // the user earned the reward
  AdEvent<> OnSkipped;   // closed without the reward
};

struct InterstitialResultEvents {
  AdEvent<> OnFail;
  AdEvent<> OnRewarded;  // shown and closed
};

struct AppOpenAdResultEvents {
  AdEvent<> OnFail;
  AdEvent<> OnShow;
  AdEvent<> OnRewarded;  // closed
};

}  // namespace heist
