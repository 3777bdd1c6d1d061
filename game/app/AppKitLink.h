#pragma once
// The screens' way into the ad layer and the publisher kit, on "App": the
// clear screen's interstitial and the failure screen's rewarded skip go
// through the game's ad interface, which holds the input lock and continues
// from the frame loop; the banner strip is the one on "NUVBanner", and the
// publisher menu is the kit's single menu. Where the banner object is
// missing, the base class's logged stand-in answers.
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
  void SetVisibleBanner(bool visible) override;
  void OpenPublisherMenu() override;
  void OnPublisherLink(const std::string& name) override;
};

}  // namespace heist
