/*
 * Shows the ad manager's states as text on a developer overlay. Init wires the two buttons and
 * hides the overlay; after that each Step reads the manager, turns its states into words and
 * passes them to Write, which skips unchanged values. The buttons only switch the detail area and
 * do not affect the ads.
 */
#include "game/admobwrapper/DevelopAdState.h"

#include "engine/core/FieldList.h"
#include "engine/core/GameObject.h"
#include "game/admobwrapper/AppAdManagerV2.h"

namespace heist {
namespace {

// The depth down to which the overlay collects its named widgets.
constexpr int kSearchDepth = 10;

}  // namespace

const FieldList& DevelopAdState::Fields() {
  static const FieldList fields;
  return fields;
}

// States without a case of their own fall to the default and read "INVALID".
const char* DevelopAdState::InterstitialText(eInterstitialState s) {
  switch (s) {
    case eInterstitialState::None:
      return "NONE";
    case eInterstitialState::Loading:
      return "LOADING";
    case eInterstitialState::LoadError:
      return "LOAD_FAILED";
    case eInterstitialState::Ready:
      return "LOAD_SUCCESS";
    case eInterstitialState::Showing:
      return "SHOW";
    default:
      return "INVALID";
  }
}

const char* DevelopAdState::RewardText(eRewardState s) {
  switch (s) {
    case eRewardState::None:
      return "NONE";
    case eRewardState::Loading:
      return "LOADING";
    case eRewardState::LoadError:
      return "LOAD_FAILED";
    case eRewardState::Ready:
      return "LOAD_SUCCESS";
    case eRewardState::Showing:
      return "SHOW_START";
    // Covers ShowError and Dispose among others, so a failed show reads "INVALID" rather than as a
    // load failure.
    default:
      return "INVALID";
  }
}

void DevelopAdState::Init() {
  // Collects the named widgets, so it comes before the buttons are bound by name.
  Setup(kSearchDepth);
  AddButtonCallback("OpenButton", [this] { OnOpenButton(); });
  AddButtonCallback("CloseButton", [this] { OnCloseButton(); });
  // The overlay starts inactive; other code has to activate it.
  gameObject()->SetActive(false);
}

void DevelopAdState::OnOpenButton() {
  if (detailArea) detailArea->SetActive(true);
  // Hidden while the details are open and brought back by OnCloseButton, so the two handlers must
  // stay a pair.
  SetButtonVisible("OpenButton", false);
}

void DevelopAdState::OnCloseButton() {
  if (detailArea) detailArea->SetActive(false);
  SetButtonVisible("OpenButton", true);
}

void DevelopAdState::Write(const char* name, std::string& last, const std::string& value) {
  // The value is remembered only after the text was really set, so a failed write is tried again
  // at the next Step.
  if (last == value || !SetTextString(name, value)) return;
  last = value;
}

void DevelopAdState::Step() {
  if (!appAdManager) return;
  Write("TextInterstitial", last_interstitial_, InterstitialText(appAdManager->InterstitialState()));
  Write("TextRewarded", last_rewarded_, RewardText(appAdManager->RewardState()));
  // None wins over the showing flag. Any other state without a visible banner reads "SHOW_END",
  // even if no banner has been shown yet.
  const char* banner = appAdManager->BannerState() == eBannerState::None ? "NONE"
                       : appAdManager->IsBannerShowing()                 ? "SHOW_START"
                                                                         : "SHOW_END";
  Write("TextBanner", last_banner_, banner);
}

}  // namespace heist
