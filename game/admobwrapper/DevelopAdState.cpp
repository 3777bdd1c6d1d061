#include "game/admobwrapper/DevelopAdState.h"

#include "engine/core/FieldList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/admobwrapper/AppAdManagerV2.h"

#include <functional>

namespace heist {
namespace {

// The screen base collects named widgets down to this depth.
constexpr int kSearchDepth = 10;

Transform* FindDeep(Transform& t, const std::string& name, int depth) {
  if (depth < 0) return nullptr;
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (Transform* found = FindDeep(*c, name, depth - 1)) return found;
  }
  return nullptr;
}

}  // namespace

const FieldList& DevelopAdState::Fields() {
  static const FieldList fields;
  return fields;
}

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
    default:
      return "INVALID";
  }
}

GameObject* DevelopAdState::FindObject(const char* name) const {
  Transform* t = FindDeep(gameObject()->transform(), name, kSearchDepth);
  return t ? &t->gameObject() : nullptr;
}

Text* DevelopAdState::FindText(const char* name) const {
  GameObject* obj = FindObject(name);
  return obj ? obj->GetComponent<Text>() : nullptr;
}

void DevelopAdState::Init() {
  text_interstitial_ = FindText("TextInterstitial");
  text_rewarded_ = FindText("TextRewarded");
  text_banner_ = FindText("TextBanner");
  open_button_ = FindObject("OpenButton");
  if (open_button_)
    if (auto* b = open_button_->GetComponent<Button>()) b->AddListener([this] { OnOpenButton(); });
  if (GameObject* close = FindObject("CloseButton"))
    if (auto* b = close->GetComponent<Button>()) b->AddListener([this] { OnCloseButton(); });
  gameObject()->SetActive(false);
}

void DevelopAdState::OnOpenButton() {
  if (detailArea) detailArea->SetActive(true);
  if (open_button_) open_button_->SetActive(false);
}

void DevelopAdState::OnCloseButton() {
  if (detailArea) detailArea->SetActive(false);
  if (open_button_) open_button_->SetActive(true);
}

void DevelopAdState::Write(Text* t, std::string& last, const std::string& value) {
  if (!t || last == value) return;
  last = value;
  t->text = value;
}

void DevelopAdState::Step() {
  if (!appAdManager) return;
  Write(text_interstitial_, last_interstitial_, InterstitialText(appAdManager->InterstitialState()));
  Write(text_rewarded_, last_rewarded_, RewardText(appAdManager->RewardState()));
  const char* banner = appAdManager->BannerState() == eBannerState::None ? "NONE"
                       : appAdManager->IsBannerShowing()                 ? "SHOW_START"
                                                                         : "SHOW_END";
  Write(text_banner_, last_banner_, banner);
}

}  // namespace heist
