#pragma once
// The interstitial wrapper (also used for the still-image interstitial):
// one SDK interstitial ad for one unit, with load retries and expiry after
// 57 minutes. Its close is reported as OnRewarded. Fields written on the
// SDK's callback thread are atomic.
#include "game/admobwrapper/AppAdFullScreenBase.h"
#include "game/admobwrapper/IAppAdInterstitial.h"
#include "sdk/ads/InterstitialAd.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdInterstitialV2
    : public AppAdFullScreenBase<IAppAdInterstitial, eInterstitialState, AppAdInterstitialEvents> {
 public:
  explicit AppAdInterstitialV2(Engine& engine, int loadRetryMax = 3);
  ~AppAdInterstitialV2() override;

  bool Show() override;
  void Update() override;
  void Dispose() override;

  std::unique_ptr<ads::InterstitialAd> interstitialAd;

 private:
  void LoadStep() override;
  void DropAd() override { interstitialAd.reset(); }
};

}  // namespace heist
