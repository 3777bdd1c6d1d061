#pragma once
// The banner wrapper: one SDK banner view for one unit, anchored at the top
// or the bottom. `IsShow` is what the game asked for and survives reloads;
// a banner asked for before it has loaded appears once it loads. Load
// retries as the full-screen formats do; a loaded banner is replaced after
// 57 minutes.
#include "game/admobwrapper/IAppAdBanner.h"
#include "sdk/ads/BannerView.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdBannerV2 : public IAppAdBanner, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  explicit AppAdBannerV2(Engine& engine, int loadRetryMax = 3);
  ~AppAdBannerV2() override;

  eBannerState State() const override { return state_; }
  bool IsShow() const override { return isShow_; }
  bool Init() override;
  void Load(const std::string& adUnitId, std::optional<ads::AdSize> adSize, AdRequestBuilderFunc adRequestBuilder,
            AppAdBannerEvents* events) override;
  void Show(std::optional<ads::AdPosition> position = std::nullopt) override;
  void Hide() override;
  void Update() override;
  void Dispose() override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::unique_ptr<ads::BannerView> bannerView;
  int LoadRetryMax = 3;
  int loadCount = 0;
  ads::AdPosition adPosition = ads::AdPosition::Top;
  std::string adUnitId;
  ads::AdSize adSize;
  AdRequestBuilderFunc adRequestBuilderFunc;
  AppAdBannerEvents* events = nullptr;

 private:
  void LoadStep();
  void HandleLoaded();
  std::atomic<eBannerState> state_{eBannerState::None};
  bool isShow_ = false;
};

}  // namespace heist
