#pragma once
// The rewarded-video wrapper: one SDK rewarded ad for one unit, with load
// retries, expiry after 57 minutes, and a result decided on the frame after
// `WaitMax` frames from the close, so a reward callback that arrives after
// the close still counts. Fields written on the SDK's callback thread are
// atomic.
#include "game/admobwrapper/AppAdFullScreenBase.h"
#include "game/admobwrapper/IAppAdReward.h"
#include "sdk/ads/RewardedAd.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdRewardV2 : public AppAdFullScreenBase<IAppAdReward, eRewardState, AppAdRewardEvents> {
 public:
  AppAdRewardV2(Engine& engine, int loadRetryMax = 3, int waitMax = 60);
  ~AppAdRewardV2() override;

  std::optional<ads::Reward> CurrentReward() const override;
  bool Show() override;
  void Update() override;
  void Dispose() override;

  std::unique_ptr<ads::RewardedAd> rewardedAd;
  std::atomic<bool> WaitingResult{false};
  std::atomic<int> WaitCount{0};
  int WaitMax = 60;
  std::atomic<bool> isResultRewarded{false};

 private:
  void LoadStep() override;
  void DropAd() override { rewardedAd.reset(); }
  void ResultStep();
};

}  // namespace heist
