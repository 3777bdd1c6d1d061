/*
 * Lets the ad manager load and show a rewarded ad and read its reward.
 */
#pragma once
// The rewarded format as the ad manager holds it.
#include "game/admobwrapper/AdStates.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdWrapperBase.h"

#include <optional>
#include <string>

namespace heist {

class IAppAdReward {
 public:
  virtual ~IAppAdReward() = default;
  virtual eRewardState State() const = 0;
  virtual std::optional<ads::Reward> CurrentReward() const = 0;
  virtual bool Init() = 0;
  virtual bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder, AppAdRewardEvents* events) = 0;
  virtual bool ReLoad() = 0;
  // True means only that the show has started; in AppAdRewardV2 the outcome follows later as
  // OnRewarded, OnSkipped or OnShowFailed.
  virtual bool Show() = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
};

}  // namespace heist
