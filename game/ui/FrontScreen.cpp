/*
 * Drives the overlays under "Canvas" by name and routes button taps to the application flow, the
 * ad layer or the publisher kit. Init finds the canvas and binds the buttons; after that, Step
 * closes tutorials on a tap and counts down to the clear screen's buttons. CompleteStage starts
 * that countdown, CompleteStageBefore shows an interstitial if one is due, and CompleteStageAfter
 * brings up the buttons. Ads report back through continuations, which may run inside the call that
 * shows them.
 */
#include "game/ui/FrontScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/chara/PCController.h"
#include "game/ui/ScreenAppLink.h"
#include "game/ui/ScreenKitLink.h"

namespace heist {

namespace {
// Used both for Setup and for the search in FindPart, so a change affects buttons and overlays
// alike.
constexpr int kDepth = 10;
// The publisher link panel's buttons, handed to the publisher kit.
constexpr std::array<const char*, 3> kPublisherLinks = {"Line", "Share", "Web"};
constexpr std::string_view kBannerItemPrefix = "BannerItem";
}  // namespace

void FrontScreen::Init() {
  Setup(kDepth);
  canvas_ = NodeChecker::FindByName(transform(), 1, "Canvas");
  if (!canvas_)
    Log::Error("FrontScreen: no child \"Canvas\" under '{}'; the overlays cannot be shown", gameObject()->name());
  // Comes after Setup because it walks button_map to find the banner items. It runs even without a
  // canvas.
  BindButtons();
}

void FrontScreen::BindButtons() {
  AddButtonCallback("Button_TryAgain", [this] { Restart("Button_TryAgain"); });
  AddButtonCallback("Button_PlayAgain", [this] { Restart("Button_PlayAgain"); });
  AddButtonCallback("Button_NextMission", [this] { Next("Button_NextMission"); });
  AddButtonCallback("CommonButton_NextMissionNoAD", [this] {
    Next("CommonButton_NextMissionNoAD");
    CloseCommonButtonAll();
  });
  AddButtonCallback("CommonButton_NextMission", [this] {
    ScreenKitLink& kit = ScreenKitLink::Of(engine());
    // The continuation may run at once (no ad to show): the buttons are
    // closed first so that it can bring them back.
    CloseCommonButtonAll();
    // The continuation holds a bare this, so the screen has to live until the ad layer has called
    // it.
    kit.ShowRewarded([this] {
      // Asked again: the ad layer may have been replaced while its ad ran.
      if (ScreenKitLink::Of(engine()).flg_rewaded()) {
        Next("CommonButton_NextMission");
        return;
      }
      // No reward: the player stays on the clear screen and gets back the ad button and the retry
      // button, not the ad-free one.
      SetButtonVisible("CommonButton_NextMissionNoAD", false);
      SetButtonVisible("CommonButton_NextMission", true);
      SetButtonVisible("CommonButton_TryAgain", true);
    });
  });
  AddButtonCallback("CommonButton_SkipMission", [this] {
    ScreenKitLink& kit = ScreenKitLink::Of(engine());
    CloseCommonButtonAll();
    kit.ShowRewarded([this] {
      // Asked again: the ad layer may have been replaced while its ad ran.
      if (ScreenKitLink::Of(engine()).flg_rewaded()) {
        Next("CommonButton_SkipMission");
        return;
      }
      // Without a reward the failure screen's pair returns, so the player can try the ad again or
      // replay the stage.
      SetButtonVisible("CommonButton_SkipMission", true);
      SetButtonVisible("CommonButton_TryAgain", true);
    });
  });
  AddButtonCallback("CommonButton_TryAgain", [this] {
    Restart("CommonButton_TryAgain");
    CloseCommonButtonAll();
  });
  for (const char* link : kPublisherLinks)
    AddButtonCallback(link, [this, name = std::string(link)] { ScreenKitLink::Of(engine()).OnPublisherLink(name); });
  for (const auto& [name, button] : button_map) {
    if (name.compare(0, kBannerItemPrefix.size(), kBannerItemPrefix) != 0) continue;
    // The number is read from the text after the prefix: "BannerItem2" gives 2, and a name with no
    // digits there gives 0.
    const int n = std::atoi(name.c_str() + kBannerItemPrefix.size());
    AddButtonCallback(name, [this, n] { OnSelectBanner(n); });
  }
}

void FrontScreen::Restart(const char* from) {
  // Without an application to call, the tap does nothing.
  if (auto* app = ScreenAppLink::Find(engine(), "FrontScreen", from)) app->RestartStage();
}

void FrontScreen::Next(const char* from) {
  if (auto* app = ScreenAppLink::Find(engine(), "FrontScreen", from)) app->NextStage();
}

void FrontScreen::Step() {
  StepTutorial(param_Tutorial01, "Tutorial01");
  StepTutorial(param_Tutorial02, "Tutorial02");
  // Fires once, on the Step that takes the count from 1 to 0. Both 0 and -1 mean that no countdown
  // is running.
  if (complete_stage_cnt > 0 && --complete_stage_cnt == 0) CompleteStageBefore();
  if (title_logo_cnt > 0) --title_logo_cnt;
}

// The parameter is the overlay's state: 1 or more is showing, 0 is closing, -1 is idle. A tap
// moves it from showing to closing within the same Step; setting it to 0 from elsewhere closes the
// overlay without a tap.
void FrontScreen::StepTutorial(int32_t& param, const char* overlay) {
  if (param >= 1 && CheckTap()) param = 0;
  if (param != 0) return;
  SetPartActive(overlay, false);
  // Set to idle before the callback, which therefore sees this tutorial as finished; left at 0, it
  // would close and call back on every Step.
  param = -1;
  if (end_callbak) end_callbak();
}

bool FrontScreen::CheckTap() {
  // While bTapOff is set, touches are ignored and an open tutorial stays up.
  if (bTapOff) return false;
  const Input& input = engine().input();
  return input.touchCount() > 0 || input.GetMouseButton(0);
}

GameObject* FrontScreen::FindPart(std::string_view name) const {
  // Searched anew on each call. With no canvas or no such name the result is null, which
  // SetPartActive ignores and IsPartActive reports as not active.
  Transform* t = canvas_ ? NodeChecker::FindByName(canvas_, kDepth, name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

void FrontScreen::SetPartActive(std::string_view name, bool active) {
  if (GameObject* obj = FindPart(name)) obj->SetActive(active);
}

bool FrontScreen::IsPartActive(std::string_view name) const {
  GameObject* obj = FindPart(name);
  return obj && obj->activeSelf();
}

// "HideFace" is the cover, so the flag is inverted: viewing the stage means switching the cover
// off.
void FrontScreen::SetViewStage(bool b) { SetPartActive("HideFace", !b); }

// Only the overlays in screennames count. "NUVCollecting" and "HideFace" are not among them, so
// neither this check nor HideAllScreen touches them.
bool FrontScreen::IsActiveScreen() {
  for (const std::string& name : screennames)
    if (IsPartActive(name)) return true;
  return false;
}

void FrontScreen::HideAllScreen() {
  for (const std::string& name : screennames) SetPartActive(name, false);
  // The result buttons sit outside the overlays (both result screens share
  // them); a stage started from anywhere must not inherit them.
  CloseCommonButtonAll();
  // Cancels a pending countdown; otherwise the buttons of a cleared stage could appear over the
  // next one.
  complete_stage_cnt = -1;
  SetVisibleBanner(false);
}

void FrontScreen::SetVisibleBanner(bool b) {
  ScreenKitLink::Of(engine()).SetVisibleBanner(b);
  // The hook is checked because calling an empty std::function throws.
  if (show_ad_banner) show_ad_banner(b);
}

std::string FrontScreen::DisplayName() {
  auto* config = engine().FindComponent<GameStageConfig>("App");
  // With no stage config the name is empty, and the result screens still open.
  return config ? config->GetDispName() : std::string();
}

void FrontScreen::CompleteStage() {
  SetPartActive("CompleteScreen", true);
  SetTextString("CompleteStageNameText", DisplayName());
  if (auto* pc = engine().FindComponent<PCController>("PCController")) pc->SetCompleteState();
  // Only the overlay and the stage name appear now. The buttons follow after 155 Steps, about 2.6
  // seconds at 60 frames a second.
  complete_stage_cnt = kCompleteButtonDelay;
}

bool FrontScreen::IsEnableCompleteStage() { return IsPartActive("CompleteScreen"); }

void FrontScreen::FailStage(bool b_next) {
  SetPartActive("FailedScreen", true);
  SetTextString("FailStageNameText", DisplayName());
  if (auto* pc = engine().FindComponent<PCController>("PCController")) pc->SetFailState();
  // Skipping is offered only when b_next is set, while retrying is offered on every failure.
  // Unlike the clear screen, this one shows its buttons at once.
  SetButtonVisible("CommonButton_SkipMission", b_next);
  SetButtonVisible("CommonButton_TryAgain", true);
  SetVisibleBanner(true);
}

bool FrontScreen::IsEnableFailStage() { return IsPartActive("FailedScreen"); }

void FrontScreen::CompleteStageBefore() {
  ScreenKitLink& kit = ScreenKitLink::Of(engine());
  // Set first: the interstitial's continuation may run inside the call.
  complete_stage_cnt = -1;
  if (kit.current_ad_type() == ScreenKitLink::AD_TYPE::Interstitial) {
    // Closed before the ad starts, since CompleteStageAfter shows the buttons again and may run
    // before ShowInterstitial returns.
    CloseCommonButtonAll();
    kit.ShowInterstitial([this] { CompleteStageAfter(); });
  } else {
    CompleteStageAfter();
  }
}

void FrontScreen::CompleteStageAfter() {
  // Exactly one of the two next-mission buttons is shown: the one that leads through an ad for the
  // rewarded type, the ad-free one for every other type.
  const bool rewarded = ScreenKitLink::Of(engine()).current_ad_type() == ScreenKitLink::AD_TYPE::Reword;
  SetButtonVisible("CommonButton_NextMissionNoAD", !rewarded);
  SetButtonVisible("CommonButton_NextMission", rewarded);
  SetButtonVisible("CommonButton_TryAgain", true);
  SetVisibleBanner(true);
}

// Covers the buttons of both result screens, so callers need not know which screen was open.
void FrontScreen::CloseCommonButtonAll() {
  for (const char* name : {"CommonButton_NextMissionNoAD", "CommonButton_NextMission", "CommonButton_TryAgain",
                           "CommonButton_SkipMission"})
    SetButtonVisible(name, false);
}

void FrontScreen::Tutorial01(std::function<void()> _end_callbak) {
  // An empty callback becomes one that does nothing. Both tutorials store theirs in the same
  // member, so they are meant to be shown one at a time.
  end_callbak = _end_callbak ? std::move(_end_callbak) : [] {};
  SetPartActive("Tutorial01", true);
  // Arms the tap check in StepTutorial; the overlay alone would not react to taps.
  param_Tutorial01 = 1;
}

void FrontScreen::Tutorial02(std::function<void()> _end_callbak) {
  end_callbak = _end_callbak ? std::move(_end_callbak) : [] {};
  SetPartActive("Tutorial02", true);
  param_Tutorial02 = 1;
}

void FrontScreen::TitleLogo() {
  SetPartActive("TitleLogo", true);
  title_logo_cnt = kTitleLogoFrames;
}

void FrontScreen::TapStart() { SetPartActive("TapStart", true); }

// Takes down the logo along with the prompt, whatever is left of the logo's frame count.
void FrontScreen::CloseTapStart() {
  SetPartActive("TitleLogo", false);
  SetPartActive("TapStart", false);
}

void FrontScreen::OpenNUVCollecting() { SetPartActive("NUVCollecting", true); }
void FrontScreen::CloseNUVCollecting() { SetPartActive("NUVCollecting", false); }

void FrontScreen::SetVisibleLine(bool visible) {
  GameObject* panel = FindPart("NUVCollecting");
  Transform* line = panel ? panel->transform().Find("Line") : nullptr;
  // The messenger link only works for Japanese accounts.
  const bool japanese = engine().application().systemLanguage() == SystemLanguage::Japanese;
  // In any other language the link is switched off even when visible is true, not left as it was.
  if (line) line->gameObject().SetActive(visible && japanese);
}

void FrontScreen::SetVisibleShare(bool visible) {
  GameObject* panel = FindPart("NUVCollecting");
  // Looked up from the panel rather than the canvas, so a "Share" object elsewhere is not
  // affected.
  if (Transform* share = panel ? panel->transform().Find("Share") : nullptr) share->gameObject().SetActive(visible);
}

void FrontScreen::SetBannerLinkURL(int32_t index, const std::string& url) {
  banner_index = index;
  banner_link_url = url;
  // A negative index still stores the link but leaves the strips as they are.
  if (index < 0) return;
  NodeChecker::run(transform(), -1, [index](Transform* node, Transform*, int) {
    if (node->gameObject().name() != "Banner") return true;
    // One child per strip stays on: index 2 of 4 shows the third. An index past the last child
    // hides them all.
    for (int i = 0; i < node->childCount(); ++i) node->GetChild(i)->gameObject().SetActive(i == index);
    return true;
  });
}

// All banner items open the same link, the one last given to SetBannerLinkURL.
void FrontScreen::OnSelectBanner(int) {
  if (banner_link_url.empty()) {
    Log::Info("FrontScreen: banner tapped with no link set");
    return;
  }
  engine().application().OpenURL(banner_link_url);
}

}  // namespace heist
