#pragma once
// A simulated interstitial ad.
#include "sdk/ads/FullScreenAd.h"

namespace heist::ads {

class InterstitialAd : public FullScreenAd {
 public:
  InterstitialAd(Engine& engine, std::string unit_id)
      : FullScreenAd(engine, AdFormat::Interstitial, std::move(unit_id)) {}
};

}  // namespace heist::ads
