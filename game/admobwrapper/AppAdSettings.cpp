/*
 * Builds the ad-unit sets for each platform and picks the one in force. Each set is a
 * function-local static, built on first use and kept to the end of the program. Init locks in a
 * mode or a custom set once, and CurrentSetting works out the choice from that and the platform at
 * each call.
 */
#include "game/admobwrapper/AppAdSettings.h"

#include "engine/core/Log.h"
#include "game/admobwrapper/AdPlatform.h"

namespace heist {
namespace {

using UnitSetting = AppAdSettings::UnitSetting;
using AdSetting = AppAdSettings::AdSetting;

// Placeholders of the production form for the simulated network; the real
// ids are configuration and never live in the code.
AppAdSettings::ReleaseUnits& AndroidUnits() {
  // Returned by non-const reference so that SetReleaseUnitIds can overwrite these defaults.
  static AppAdSettings::ReleaseUnits u{"ca-app-pub-0000000000000000/1000000001",
                                       "ca-app-pub-0000000000000000/1000000002",
                                       "ca-app-pub-0000000000000000/1000000003"};
  return u;
}
AppAdSettings::ReleaseUnits& IosUnits() {
  static AppAdSettings::ReleaseUnits u{"ca-app-pub-0000000000000000/2000000001",
                                       "ca-app-pub-0000000000000000/2000000002",
                                       "ca-app-pub-0000000000000000/2000000003"};
  return u;
}

// Fills three formats only. Find returns null for Rectangle, AppOpenAd and ImageInterstitial in a
// release set, so callers have to handle a format without a unit.
AdSetting Release(const AppAdSettings::ReleaseUnits& u) {
  return AdSetting(
      {{AD_TYPE::Reword, {u.reward}}, {AD_TYPE::Interstitial, {u.interstitial}}, {AD_TYPE::Banner, {u.banner}}});
}

// Four ids cover six formats: the rectangle shares the banner's id and the image interstitial
// shares the interstitial's.
AdSetting Dev(const char* reward, const char* interstitial, const char* banner, const char* app_open) {
  return AdSetting({{AD_TYPE::Reword, {reward}},
                    {AD_TYPE::Interstitial, {interstitial}},
                    {AD_TYPE::Banner, {banner}},
                    {AD_TYPE::Rectangle, {banner}},
                    {AD_TYPE::AppOpenAd, {app_open}},
                    {AD_TYPE::ImageInterstitial, {interstitial}}});
}

}  // namespace

void AppAdSettings::SetReleaseUnitIds(const ReleaseUnits& android, const ReleaseUnits& ios) {
  AndroidUnits() = android;
  IosUnits() = ios;
}

const AdSetting& AppAdSettings::RelSetting_And() {
  // Copies the ids at the first call; changing AndroidUnits afterwards does not reach this set.
  static const AdSetting s = Release(AndroidUnits());
  return s;
}

const AdSetting& AppAdSettings::RelSetting_iOS() {
  static const AdSetting s = Release(IosUnits());
  return s;
}

const AdSetting& AppAdSettings::DevSetting_And() {
  static const AdSetting s = Dev("ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1033173712",
                                 "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/3419835294");
  return s;
}

const AdSetting& AppAdSettings::DevSetting_iOS() {
  static const AdSetting s = Dev("ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/4411468910",
                                 "ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/5662855259");
  return s;
}

const AdSetting& AppAdSettings::EditorSetting() {
  static const AdSetting s =
      Dev("unexpected_platform", "unexpected_platform", "unexpected_platform", "unexpected_platform");
  return s;
}

// The order matters: the editor set wins even over a custom one. Next, a null mode selects the
// custom set, which Init has checked to be non-null. On iOS, "release" then gives RelSetting_iOS,
// while "develop" or an unknown mode gives DevSetting_iOS.
const AdSetting* AppAdSettings::CurrentSetting() const {
  if (AdPlatform::IsEditor()) return &EditorSetting();
  if (!mode_) return custom_.get();
  if (IsReleaseMode()) return AdPlatform::IsIOS() ? &RelSetting_iOS() : &RelSetting_And();
  return AdPlatform::IsIOS() ? &DevSetting_iOS() : &DevSetting_And();
}

bool AppAdSettings::Init(const std::optional<std::string>& mode) {
  // Tested before the lock, so a null mode is logged even after a successful Init, and it does not
  // use up the single initialisation.
  if (!mode) {
    Log::Error("{}", kNullModeError);
    return false;
  }
  if (!writable_) return false;
  mode_ = mode;
  writable_ = false;
  return true;
}

bool AppAdSettings::Init(std::shared_ptr<const AdSetting> setting) {
  if (!setting || !writable_) return false;
  writable_ = false;
  // The null mode is what makes CurrentSetting return custom_.
  mode_ = std::nullopt;
  custom_ = std::move(setting);
  return true;
}

}  // namespace heist
