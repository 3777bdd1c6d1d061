#pragma once
// The interstitial wrapper (also used for the still-image interstitial):
// one SDK interstitial ad for one unit, with load retries and expiry after
// 57 minutes. Its close is reported as OnRewarded. Fields written on the
// SDK's callback thread are atomic.
#include "game/admobwrapper/IAppAdInterstitial.h"
#include "sdk/ads/InterstitialAd.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdInterstitialV2 : public IAppAdInterstitial, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  explicit AppAdInterstitialV2(Engine& engine, int loadRetryMax = 3);
  ~AppAdInterstitialV2() override;

  eInterstitialState State() const override { return state_; }
  bool Init() override;
  bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder,
            AppAdInterstitialEvents* events) override;
  bool ReLoad() override;
  bool Show() override;
  void Update() override;
  void Dispose() override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::unique_ptr<ads::InterstitialAd> interstitialAd;
  int LoadRetryMax = 3;
  int loadCount = 0;
  std::string adUnitId;
  AdRequestBuilderFunc adRequestBuilderFunc;
  AppAdInterstitialEvents* events = nullptr;

 private:
  void LoadStep();
  std::atomic<eInterstitialState> state_{eInterstitialState::None};
};

}  // namespace heist
