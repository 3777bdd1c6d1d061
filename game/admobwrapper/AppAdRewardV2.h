#pragma once
// The rewarded-video wrapper: one SDK rewarded ad for one unit, with load
// retries, expiry after 57 minutes, and a result decided on the frame after
// `WaitMax` frames from the close, so a reward callback that arrives after
// the close still counts. Fields written on the SDK's callback thread are
// atomic.
#include "game/admobwrapper/IAppAdReward.h"
#include "sdk/ads/RewardedAd.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdRewardV2 : public IAppAdReward, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  AppAdRewardV2(Engine& engine, int loadRetryMax = 3, int waitMax = 60);
  ~AppAdRewardV2() override;

  eRewardState State() const override { return state_; }
  std::optional<ads::Reward> CurrentReward() const override;
  bool Init() override;
  bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder, AppAdRewardEvents* events) override;
  bool ReLoad() override;
  bool Show() override;
  void Update() override;
  void Dispose() override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::unique_ptr<ads::RewardedAd> rewardedAd;
  int LoadRetryMax = 3;
  int loadCount = 0;
  std::string adUnitId;
  AdRequestBuilderFunc adRequestBuilderFunc;
  AppAdRewardEvents* events = nullptr;
  std::atomic<bool> WaitingResult{false};
  std::atomic<int> WaitCount{0};
  int WaitMax = 60;
  std::atomic<bool> isResultRewarded{false};

 private:
  void LoadStep();
  void ResultStep();
  std::atomic<eRewardState> state_{eRewardState::None};
};

}  // namespace heist
