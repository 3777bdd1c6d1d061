/*
 * Settles a banner's size and position, then passes the loading and showing to
 * AppAdBannerViewBase. Load is ignored before initialisation, during a load and after disposal.
 */
#include "game/admobwrapper/AppAdBannerV2.h"

#include "engine/core/Engine.h"
#include "sdk/ads/MobileAds.h"

#include <cmath>

namespace heist {

AppAdBannerV2::AppAdBannerV2(Engine& engine, int loadRetryMax) : AppAdBannerViewBase(engine, loadRetryMax, false) {}

void AppAdBannerV2::Load(const std::string& unit, std::optional<ads::AdSize> size, AdRequestBuilderFunc builder,
                         AppAdBannerEvents* ev) {
  eBannerState s = state_;
  if (s == eBannerState::None || s == eBannerState::Loading || s == eBannerState::Dispose) return;
  adUnitId = unit;
  if (size) {
    adSize = *size;
  } else {
    // Adaptive sizes take density-independent width: 1080 pixels at scale 3 give 360, with
    // fractions rounded down.
    int width_dp = static_cast<int>(std::floor(static_cast<float>(engine_.input().screenWidth) / sdk_.DeviceScale()));
    adSize = ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(width_dp);
  }
  StartLoad(std::move(builder), ev);
}

void AppAdBannerV2::Show(std::optional<ads::AdPosition> position) {
  // Read before the flag is set, so ShowAfterAsked can tell a repeated request from a first one.
  bool already = isShow_;
  isShow_ = true;
  if (position) adPosition = *position;
  ShowAfterAsked(already);
}

void AppAdBannerV2::Place() {
  if (bannerView) bannerView->SetPosition(adPosition);
}

// Passes the stored size, so the screen width is not measured again.
void AppAdBannerV2::Reload() { Load(adUnitId, adSize, adRequestBuilderFunc, events); }

}  // namespace heist
