#pragma once
// A simulated app-open ad. It is loaded by the class-wide Load, whose
// completion (on the SDK thread) hands over the loaded ad or the error;
// the ad passed with an error is the failed one, for the caller to destroy.
#include "sdk/ads/FullScreenAd.h"

#include <memory>

namespace heist::ads {

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const AdError* error)>;

  AppOpenAd(Engine& engine, std::string unit_id) : FullScreenAd(engine, AdFormat::AppOpen, std::move(unit_id)) {}

  static void Load(Engine& engine, const std::string& unit_id, ScreenOrientation orientation, const AdRequest& request,
                   LoadCallback done);
};

}  // namespace heist::ads
