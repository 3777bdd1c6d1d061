/*
 * Supplies the default answers of the ad and publisher link, used when "App" carries no component
 * of this kind. They log what was skipped and call any completion callback before returning.
 */
#include "game/ui/ScreenKitLink.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace heist {

void ScreenKitLink::ShowInterstitial(std::function<void()> done) {
  Log::Info("screens: ads are not connected yet; interstitial skipped");
  if (done) done();
}

// `done` still runs, and the base flg_rewaded() then reads false inside it.
void ScreenKitLink::ShowRewarded(std::function<void()> done) {
  Log::Info("screens: ads are not connected yet; rewarded ad skipped, no reward");
  if (done) done();
}

void ScreenKitLink::SetVisibleBanner(bool visible) {
  // Every stage start hides the banner: one line per run is enough.
  static bool said = false;
  // Show and hide share this flag, so only the first call of either kind is logged.
  if (said) return;
  said = true;
  Log::Info("screens: cross-promotion banner not connected yet; {} skipped", visible ? "show" : "hide");
}

void ScreenKitLink::OpenPublisherMenu() { Log::Info("screens: publisher menu not connected yet; open skipped"); }

void ScreenKitLink::OnPublisherLink(const std::string& name) {
  Log::Info("screens: publisher kit not connected yet; link '{}' skipped", name);
}

ScreenKitLink& ScreenKitLink::Of(Engine& engine) {
  static ScreenKitLink stand_in;
  GameObject* app = engine.Find("App");
  ScreenKitLink* link = app ? app->GetComponent<ScreenKitLink>() : nullptr;
  return link ? *link : stand_in;
}

}  // namespace heist
