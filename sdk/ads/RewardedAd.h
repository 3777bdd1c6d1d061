#pragma once
// A simulated rewarded ad: the reward is earned only when the advert has
// run to its end, before the user closes it.
#include "sdk/ads/FullScreenAd.h"

namespace heist::ads {

class RewardedAd : public FullScreenAd {
 public:
  RewardedAd(Engine& engine, std::string unit_id) : FullScreenAd(engine, AdFormat::Rewarded, std::move(unit_id)) {}
  ~RewardedAd() override = default;

  std::function<void(const Reward&)> OnUserEarnedReward;
  Reward GetRewardItem() const { return reward_; }

 protected:
  void Earned() override {
    if (OnUserEarnedReward) OnUserEarnedReward(reward_);
  }

 private:
  Reward reward_;
};

}  // namespace heist::ads
