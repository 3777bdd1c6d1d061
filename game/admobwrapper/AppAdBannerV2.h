#pragma once
// The banner wrapper: one SDK banner view for one unit, anchored at the top
// or the bottom. `IsShow` is what the game asked for and survives reloads;
// a banner asked for before it has loaded appears once it loads. Load
// retries as the full-screen formats do; a loaded banner is replaced after
// 57 minutes.
#include "game/admobwrapper/AppAdBannerViewBase.h"
#include "game/admobwrapper/IAppAdBanner.h"

namespace heist {

class AppAdBannerV2 : public AppAdBannerViewBase<IAppAdBanner, eBannerState, AppAdBannerEvents> {
 public:
  explicit AppAdBannerV2(Engine& engine, int loadRetryMax = 3);

  void Load(const std::string& adUnitId, std::optional<ads::AdSize> adSize, AdRequestBuilderFunc adRequestBuilder,
            AppAdBannerEvents* events) override;
  void Show(std::optional<ads::AdPosition> position = std::nullopt) override;

  ads::AdPosition adPosition = ads::AdPosition::Top;

 private:
  ads::AdPosition StartPosition() const override { return adPosition; }
  void Place() override;
  void Reload() override;
};

}  // namespace heist
