/*
 * Adapts the screens' ad interface to the static UIAdIF, translating the ad kind and replacing an
 * empty continuation with one that does nothing.
 */
#include "game/app/AppKitLink.h"

#include "game/admobwrapper/UIAdIF.h"

namespace heist {

// The two enumerations number their kinds differently.
ScreenKitLink::AD_TYPE AppKitLink::current_ad_type() {
  switch (UIAdIF::current_ad_type) {
    case heist::AD_TYPE::Interstitial:
      return AD_TYPE::Interstitial;
    case heist::AD_TYPE::Reword:
      return AD_TYPE::Reword;
    default:
      return AD_TYPE::NONE;
  }
}

void AppKitLink::ShowInterstitial(std::function<void()> done) {
  UIAdIF::ShowInterstitial(done ? std::move(done) : [] {});
}

void AppKitLink::ShowRewarded(std::function<void()> done) {
  UIAdIF::ShowRewarded(done ? std::move(done) : [] {});
}

// Best read inside the continuation, since the next show call clears it.
bool AppKitLink::flg_rewaded() { return UIAdIF::flg_rewaded; }

}  // namespace heist
