#include "sdk/ads/AppOpenAd.h"

namespace heist::ads {

void AppOpenAd::Load(Engine& engine, const std::string& unit_id, ScreenOrientation, const AdRequest& request,
                     LoadCallback done) {
  auto ad = std::make_shared<AppOpenAd>(engine, unit_id);
  // The load holds the ad until it answers, then hands it over; moving it
  // out of `keep` ends the ad's hold on itself through its callbacks.
  auto keep = std::make_shared<std::shared_ptr<AppOpenAd>>(ad);
  ad->OnAdLoaded = [keep, done] {
    std::shared_ptr<AppOpenAd> taken = std::move(*keep);
    if (done) done(std::move(taken), nullptr);
  };
  ad->OnAdFailedToLoad = [keep, done](const AdError& e) {
    std::shared_ptr<AppOpenAd> taken = std::move(*keep);
    if (done) done(std::move(taken), &e);
  };
  ad->LoadAd(request);
}

}  // namespace heist::ads
