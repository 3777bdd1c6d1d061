#pragma once
// The screens' way into the ad layer, on "App": the clear screen's
// interstitial and the failure screen's rewarded skip go through the game's
// ad interface, which holds the input lock and continues from the frame
// loop. The cross-promotion banner and the publisher menu keep the logged
// stand-in of the base class.
#include "engine/core/Component.h"
#include "game/ui/ScreenKitLink.h"

namespace heist {

class AppKitLink : public ComponentOf<AppKitLink>, public ScreenKitLink {
 public:
  static constexpr const char* kTypeName = "AppKitLink";

  AD_TYPE current_ad_type() override;
  void ShowInterstitial(std::function<void()> done) override;
  void ShowRewarded(std::function<void()> done) override;
  bool flg_rewaded() override;
};

}  // namespace heist
