/*
 * Brings up the ad SDK and gives the game one entry point to the ad formats. Init settles consent,
 * then Update steps the start-up: PhaseA runs the mediation starters and starts the SDK, and once
 * its completion has been queued back, PhaseB connects the events and starts the first loads. From
 * then on Update ticks the wrappers. A full-screen request stores the caller's result record in a
 * slot and shows a ready ad at once, or sets a flag that the load listener acts on. The reward and
 * interstitial listeners take the record out, answer it and, after a show, reload the ad.
 */
#include "game/admobwrapper/AppAdManagerV2.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldList.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AppAdAppOpen.h"
#include "game/admobwrapper/AppAdBannerV2.h"
#include "game/admobwrapper/AppAdInterstitialV2.h"
#include "game/admobwrapper/AppAdRectangleV2.h"
#include "game/admobwrapper/AppAdRewardV2.h"
#include "game/admobwrapper/LineAdStarter.h"
#include "game/admobwrapper/PangleAdStarter.h"
#include "game/admobwrapper/Utils.h"
#include "sdk/ads/MobileAds.h"

#include <exception>

namespace heist {
namespace {

// Takes the pending record out of its slot, so it hears one result only.
template <typename R>
std::shared_ptr<R> Take(std::shared_ptr<R>& slot) {
  // The slot is emptied before the caller invokes the record, so a new record stored from inside
  // that callback is not wiped afterwards.
  std::shared_ptr<R> r = std::move(slot);
  slot.reset();
  return r;
}

}  // namespace

const FieldList& AppAdManagerV2::Fields() {
  static const FieldList fields;
  return fields;
}

void AppAdManagerV2::Awake() { CreateWrappers(); }

// The banner pointer stands for the whole group, so a second call makes nothing. The reward
// wrapper is not in the group: PhaseA makes it later, and the reward methods have to cope with a
// null pointer until then.
void AppAdManagerV2::CreateWrappers() {
  if (appAdBanner) return;
  appAdBanner = std::make_unique<AppAdBannerV2>(engine(), 3);
  appAdRectangle = std::make_unique<AppAdRectangleV2>(engine(), 3);
  appAdInterstitial = std::make_unique<AppAdInterstitialV2>(engine(), 3);
  appAdImageInterstitial = std::make_unique<AppAdInterstitialV2>(engine(), 3);
  appAdAppOpenAd = std::make_unique<AppAdAppOpen>(engine(), 3);
}

bool AppAdManagerV2::Init(const std::optional<std::string>& mode) {
  if (!mode) {
    Log::Error("{}", AppAdSettings::kNullModeError);
    return false;
  }
  // Start-up runs once: as soon as StartConsent has moved state_ on from NotInit, further calls to
  // either Init return false and leave the settings alone.
  if (state_ != eState::NotInit || !settings.IsWritable()) return false;
  if (!settings.Init(mode)) return false;
  StartConsent();
  return true;
}

bool AppAdManagerV2::Init(std::shared_ptr<const AppAdSettings::AdSetting> adSetting) {
  if (!adSetting || state_ != eState::NotInit || !settings.IsWritable()) return false;
  if (!settings.Init(std::move(adSetting))) return false;
  StartConsent();
  return true;
}

// Goes straight to AdmobInit unless the tracking status is still notDetermined. In that case
// state_ stays at AttInit, where Update does nothing, until the user has answered. The answer
// itself is not looked at, so a refusal starts the ads just as consent does.
void AppAdManagerV2::StartConsent() {
  state_ = eState::AttInit;
  if (attStatus && attStatus() == ATT::ATTStatus::notDetermined) {
    // The answer may come after the manager is gone; the weak pointer then fails to lock and the
    // member is not touched.
    std::weak_ptr<int> alive = alive_;
    attRequest([this, alive](ATT::ATTStatus) {
      if (alive.lock()) state_ = eState::AdmobInit;
    });
    return;
  }
  Log::Info("Init without ATT popup");
  state_ = eState::AdmobInit;
}

void AppAdManagerV2::Update() {
  if (state_ == eState::Ready) {
    if (appAdReward) appAdReward->Update();
    if (appAdInterstitial) appAdInterstitial->Update();
    if (appAdImageInterstitial) appAdImageInterstitial->Update();
    if (appAdBanner) appAdBanner->Update();
    if (appAdRectangle) appAdRectangle->Update();
    if (appAdAppOpenAd) appAdAppOpenAd->Update();
    return;
  }
  if (state_ == eState::AdmobInit) {
    AdmobInitStep();
    // Ready is set in the same Update that finishes PhaseB, and the wrappers get their first
    // Update on the next call.
    if (admob_init_state_ == eAdmobInitState::FinishedAll) state_ = eState::Ready;
  }
}

// Runs at most one phase per Update. AdMobInitializing only waits: the SDK's completion, queued to
// the main thread, moves the step on to FinishedAdmobInitialize.
void AppAdManagerV2::AdmobInitStep() {
  switch (admob_init_state_) {
    case eAdmobInitState::None:
      PhaseA();
      break;
    case eAdmobInitState::AdMobInitializing:
      break;
    case eAdmobInitState::FinishedAdmobInitialize:
      PhaseB();
      break;
    case eAdmobInitState::FinishedAll:
      break;
  }
}

void AppAdManagerV2::PhaseA() {
  // Set before anything else, so that a later Update waits for the SDK and does not run this phase
  // again.
  admob_init_state_ = eAdmobInitState::AdMobInitializing;
  // An outside network's error must not stop the start-up halfway, with
  // the SDK never started and the state stuck at AdMobInitializing.
  try {
    RunStarters();
  } catch (const std::exception& e) {
    Log::Error("mediation starter failed: {}; the ads start without it", e.what());
  } catch (...) {
    Log::Error("mediation starter failed with an unknown error; the ads start without it");
  }
  appAdReward = std::make_unique<AppAdRewardV2>(engine(), 3, 60);
  ads::MobileAds& sdk = ads::MobileAds::Of(engine());
  ads::RequestConfiguration config;
  config.tagForChildDirectedTreatment = ads::RequestConfiguration::TagForChildDirectedTreatmentUnspecified;
  sdk.SetRequestConfiguration(config);
  // The completion can outlive both this function and the manager, so it carries a weak mark and a
  // plain pointer to the SDK.
  std::weak_ptr<int> alive = alive_;
  ads::MobileAds* sdk_ptr = &sdk;
  // The completion may come on any thread: it only queues the step change.
  sdk.Initialize([this, alive, sdk_ptr](const ads::InitializationStatus&) {
    sdk_ptr->RunOnMainThread([this, alive] {
      // Checked inside the queued step and not in the completion itself, since the manager may be
      // destroyed between the two.
      if (alive.lock()) admob_init_state_ = eAdmobInitState::FinishedAdmobInitialize;
    });
  });
}

// Without a current setting nothing is started. A blank app id skips its network without a
// message, and a starter that returns false is only logged, so the start-up goes on with the
// networks that did start.
void AppAdManagerV2::RunStarters() {
  const AppAdSettings::AdSetting* set = settings.CurrentSetting();
  if (!set) return;
  if (!Utils::IsBlank(set->LineAppId())) {
    if (LineAdStarter::Start(set->LineAppId(), settings.IsReleaseMode(), gameObject()))
      Log::Info("Line広告の初期化に成功");
    else
      Log::Error("Line広告の初期化に失敗");
  }
  if (!Utils::IsBlank(set->PangleAppId()) && !PangleAdStarter::Start(set->PangleAppId()))
    Log::Error("Pangle広告の初期化に失敗");
}

// The order matters. ConnectEvents makes the event records whose raw pointers FirstLoads hands
// out, and Init has to come before Load, which the full-screen wrappers refuse while their state
// is None. A failed Init is logged and does not stop the other formats.
void AppAdManagerV2::PhaseB() {
  ads::MobileAds::Of(engine()).SetiOSAppPauseOnBackground(true);
  ConnectEvents();
  if (!appAdBanner->Init()) Log::Error("バナーの初期化に失敗しました。");
  if (!appAdRectangle->Init()) Log::Error("レクタングルの初期化に失敗しました。");
  if (!appAdReward->Init()) Log::Error("動画広告の初期化に失敗しました。");
  if (!appAdInterstitial->Init()) Log::Error("インステの初期化に失敗しました。");
  if (!appAdImageInterstitial->Init()) Log::Error("インステの初期化に失敗しました。");
  if (!appAdAppOpenAd->Init()) Log::Error("AppOpenAdの初期化に失敗しました。");
  FirstLoads();
  admob_init_state_ = eAdmobInitState::FinishedAll;
}

void AppAdManagerV2::FirstLoads() {
  const AppAdSettings::AdSetting* set = settings.CurrentSetting();
  // Gives null both when there is no setting and when the setting has no unit of that type, so
  // either case ends in the log branch. A full-screen wrapper without a unit stays Inited, and
  // CanRequest then turns its requests down.
  auto unit = [set](AD_TYPE t) -> const AppAdSettings::UnitSetting* { return set ? set->Find(t) : nullptr; };
  if (auto* u = unit(AD_TYPE::Banner))
    appAdBanner->Load(u->id, std::nullopt, &CommonRequestBuilder, appAdBannerEvents.get());
  else
    Log::Info("バナー設定が見つからないためバナーを使用できません。");
  if (auto* u = unit(AD_TYPE::Rectangle))
    appAdRectangle->Load(u->id, std::nullopt, &CommonRequestBuilder, appAdRectangleEvents.get());
  else
    Log::Info("レクタングル設定が見つからないためレクタングルを使用できません。");
  if (auto* u = unit(AD_TYPE::Reword))
    appAdReward->Load(u->id, &CommonRequestBuilder, appAdRewardEvents.get());
  else
    Log::Info("リワード設定が見つからないためリワードを使用できません。");
  if (auto* u = unit(AD_TYPE::Interstitial))
    appAdInterstitial->Load(u->id, &CommonRequestBuilder, appAdInterstitialEvents.get());
  else
    Log::Info("インステ設定が見つからないためインステを使用できません。");
  if (auto* u = unit(AD_TYPE::ImageInterstitial))
    appAdImageInterstitial->Load(u->id, &CommonRequestBuilder, appAdImageInterstitialEvents.get());
  else
    Log::Info("静止画インステ設定が見つからないためインステを使用できません。");
  if (auto* u = unit(AD_TYPE::AppOpenAd))
    appAdAppOpenAd->Load(u->id, &CommonRequestBuilder, appAdAppOpenAdAdEvents.get());
  else
    Log::Info("AppOpenAd設定が見つからないためAppOpenAdを使用できません。");
}

// Makes the event records and attaches the manager's listeners. The manager owns the records and
// the wrappers get only raw pointers, so replacing a record after FirstLoads would leave its
// wrapper with a dangling pointer.
void AppAdManagerV2::ConnectEvents() {
  appAdRewardEvents = std::make_unique<AppAdRewardEvents>();
  appAdInterstitialEvents = std::make_unique<AppAdInterstitialEvents>();
  appAdImageInterstitialEvents = std::make_unique<AppAdInterstitialEvents>();
  appAdAppOpenAdAdEvents = std::make_unique<AppAdAppOpenAdEvents>();
  appAdBannerEvents = std::make_unique<AppAdBannerEvents>();
  appAdRectangleEvents = std::make_unique<AppAdRectangleEvents>();

  AppAdRewardEvents& r = *appAdRewardEvents;
  r.OnLoaded.AddListener([this] {
    if (!needShowRewardOnLoaded) return;
    // Cleared before the show, so that one waiting request leads to one show and the automatic
    // reload afterwards does not display an ad by itself.
    needShowRewardOnLoaded = false;
    appAdReward->Show();
  });
  r.OnLoadFailed.AddListener([this](const std::string&) {
    // No reload here: the wrapper has just used up its tries. The next request finds LoadError and
    // starts a new load.
    if (auto rec = Take(rewardResultEvents)) rec->OnFail.Invoke();
  });
  r.OnShowFailed.AddListener([this](const std::string&) {
    if (auto rec = Take(rewardResultEvents)) rec->OnFail.Invoke();
    appAdReward->ReLoad();
  });
  r.OnRewarded.AddListener([this] {
    if (auto rec = Take(rewardResultEvents)) rec->OnRewarded.Invoke();
    appAdReward->ReLoad();
  });
  r.OnSkipped.AddListener([this] {
    if (auto rec = Take(rewardResultEvents)) rec->OnSkipped.Invoke();
    appAdReward->ReLoad();
  });

  ConnectInterstitial(*appAdInterstitialEvents, &AppAdManagerV2::appAdInterstitial,
                      &AppAdManagerV2::interstitialResultEvents, &AppAdManagerV2::needShowInterstitialOnLoaded);
  ConnectInterstitial(*appAdImageInterstitialEvents, &AppAdManagerV2::appAdImageInterstitial,
                      &AppAdManagerV2::imageInterstitialResultEvents,
                      &AppAdManagerV2::needShowImageInterstitialOnLoaded);

  // Called on the SDK's thread: it only stores one flag (atomic).
  IAppAdAppOpen* app_open = appAdAppOpenAd.get();
  appAdBannerEvents->OnAdContentOpenedNoSafe = [app_open] { app_open->OnShowOtherAd(); };
  appAdRectangleEvents->OnAdContentOpenedNoSafe = [app_open] { app_open->OnShowOtherAd(); };

  // Unlike the other formats, the app-open record is copied and not taken out of its slot, so the
  // same record goes on hearing results over several shows. After a close or a failed show the ad
  // is reloaded; after a failed load it is not.
  AppAdAppOpenAdEvents& a = *appAdAppOpenAdAdEvents;
  a.OnLoadFailed.AddListener([this](const std::string&) {
    if (auto rec = appOpenAdResultEvents) rec->OnFail.Invoke();
  });
  a.OnShow.AddListener([this] {
    if (auto rec = appOpenAdResultEvents) rec->OnShow.Invoke();
  });
  a.OnRewarded.AddListener([this] {
    if (auto rec = appOpenAdResultEvents) rec->OnRewarded.Invoke();
    appAdAppOpenAd->ReLoad();
  });
  a.OnShowFailed.AddListener([this](const std::string&) {
    if (auto rec = appOpenAdResultEvents) rec->OnFail.Invoke();
    appAdAppOpenAd->ReLoad();
  });
}

// Wires either interstitial with the same listeners. The member pointers choose the wrapper, slot
// and flag, and they are resolved when an event fires, so a listener sees the record stored at
// that time and not the one from connection time.
void AppAdManagerV2::ConnectInterstitial(AppAdInterstitialEvents& ev,
                                         std::unique_ptr<IAppAdInterstitial> AppAdManagerV2::*wrapper,
                                         std::shared_ptr<InterstitialResultEvents> AppAdManagerV2::*slot,
                                         bool AppAdManagerV2::*flag) {
  ev.OnLoaded.AddListener([this, wrapper, flag] {
    if (!(this->*flag)) return;
    this->*flag = false;
    (this->*wrapper)->Show();
  });
  ev.OnLoadFailed.AddListener([this, slot](const std::string&) {
    if (auto rec = Take(this->*slot)) rec->OnFail.Invoke();
  });
  // The close leaves the wrapper in Showing, which CanRequest refuses. ReLoad moves it back to
  // Loading, and without that step the format could be shown only once.
  ev.OnRewarded.AddListener([this, wrapper, slot] {
    if (auto rec = Take(this->*slot)) rec->OnRewarded.Invoke();
    (this->*wrapper)->ReLoad();
  });
  ev.OnShowFailed.AddListener([this, wrapper, slot](const std::string&) {
    if (auto rec = Take(this->*slot)) rec->OnFail.Invoke();
    (this->*wrapper)->ReLoad();
  });
}

// Accepts a request while an ad is loading, ready or has failed to load, and refuses it before the
// first Load, during a show and after Dispose. Callers cast their own enum to int, so the
// full-screen state enums must keep these numbers in step.
bool AppAdManagerV2::CanRequest(int s) {
  // None 0, Inited 1, Showing 5, Dispose 7 in every full-screen state enum.
  return s != 0 && s != 1 && s != 5 && s != 7;
}

// Called just before another full-screen ad is shown, so the app-open wrapper knows of it in
// advance. If that Show then returns false, the caller reports it through OnFailedToShowOtherAd.
void AppAdManagerV2::MarkAppOpenPreempted() {
  if (appAdAppOpenAd) appAdAppOpenAd->OnShowOtherAd();
}

bool AppAdManagerV2::CanRequestReward() const {
  return state_ == eState::Ready && appAdReward && CanRequest(static_cast<int>(appAdReward->State()));
}

// True means that the request was accepted, not that an ad is on screen; the outcome arrives
// through the record. A ready ad is shown at once, a failed load is started again, and a load in
// progress is left to finish.
bool AppAdManagerV2::Async_RequestReward(std::shared_ptr<RewardResultEvents> record) {
  if (state_ != eState::Ready || !CanRequestReward()) return false;
  // Stored before ReLoad and Show, so that an event raised by either finds the record in its slot.
  rewardResultEvents = std::move(record);
  if (appAdReward->State() == eRewardState::LoadError && !appAdReward->ReLoad()) return false;
  if (appAdReward->State() == eRewardState::Ready) {
    MarkAppOpenPreempted();
    if (appAdReward->Show()) return true;
    if (appAdAppOpenAd) appAdAppOpenAd->OnFailedToShowOtherAd();
    return false;
  }
  // Reached when no ad is ready yet, which includes the load just restarted above; the OnLoaded
  // listener sees the flag and shows the ad.
  needShowRewardOnLoaded = true;
  return true;
}

// The request path for both interstitials, with the slot and flag chosen by the caller. For
// example, in LoadError the state check passes, ReLoad sets loadCount to 0 and starts a try that
// puts the state at Loading, the Ready branch is skipped, and the flag makes OnLoaded show the ad.
bool AppAdManagerV2::RequestInterstitialOn(IAppAdInterstitial* wrapper,
                                           std::shared_ptr<InterstitialResultEvents> record,
                                           std::shared_ptr<InterstitialResultEvents> AppAdManagerV2::*slot,
                                           bool AppAdManagerV2::*flag) {
  if (state_ != eState::Ready || !wrapper || !CanRequest(static_cast<int>(wrapper->State()))) return false;
  this->*slot = std::move(record);
  if (wrapper->State() == eInterstitialState::LoadError && !wrapper->ReLoad()) return false;
  if (wrapper->State() == eInterstitialState::Ready) {
    MarkAppOpenPreempted();
    if (wrapper->Show()) return true;
    // A Ready ad can still be refused by Show when it has expired; the wrapper's Update then loads
    // a replacement.
    if (appAdAppOpenAd) appAdAppOpenAd->OnFailedToShowOtherAd();
    return false;
  }
  this->*flag = true;
  return true;
}

bool AppAdManagerV2::Async_RequestInterstitial(std::shared_ptr<InterstitialResultEvents> record) {
  return RequestInterstitialOn(appAdInterstitial.get(), std::move(record), &AppAdManagerV2::interstitialResultEvents,
                               &AppAdManagerV2::needShowInterstitialOnLoaded);
}

bool AppAdManagerV2::Async_RequestImageInterstitial(std::shared_ptr<InterstitialResultEvents> record) {
  return RequestInterstitialOn(appAdImageInterstitial.get(), std::move(record),
                               &AppAdManagerV2::imageInterstitialResultEvents,
                               &AppAdManagerV2::needShowImageInterstitialOnLoaded);
}

bool AppAdManagerV2::CanRequestInterstitial() const {
  return state_ == eState::Ready && appAdInterstitial && CanRequest(static_cast<int>(appAdInterstitial->State()));
}

bool AppAdManagerV2::CanRequestImageInterstitial() const {
  return state_ == eState::Ready && appAdImageInterstitial &&
         CanRequest(static_cast<int>(appAdImageInterstitial->State()));
}

bool AppAdManagerV2::IsLoadedReward() const { return appAdReward && appAdReward->State() == eRewardState::Ready; }
std::optional<ads::Reward> AppAdManagerV2::GetLoadedReward() const {
  return appAdReward ? appAdReward->CurrentReward() : std::nullopt;
}
bool AppAdManagerV2::IsLoadedInterstitial() const {
  return appAdInterstitial && appAdInterstitial->State() == eInterstitialState::Ready;
}
bool AppAdManagerV2::IsLoadedImageInterstitial() const {
  return appAdImageInterstitial && appAdImageInterstitial->State() == eInterstitialState::Ready;
}
bool AppAdManagerV2::IsLoadedBanner() const { return appAdBanner && appAdBanner->State() == eBannerState::Ready; }
bool AppAdManagerV2::IsLoadedRectangle() const {
  return appAdRectangle && appAdRectangle->State() == eRectangleState::Ready;
}

// Not tied to state_: the wrapper exists from Awake on, so the game can ask before the start-up is
// done and the banner appears once it has loaded.
void AppAdManagerV2::ShowBanner(std::optional<ads::AdPosition> position) {
  if (appAdBanner) appAdBanner->Show(position);
}
void AppAdManagerV2::HideBanner() {
  if (appAdBanner) appAdBanner->Hide();
}
void AppAdManagerV2::ShowRectangle(std::optional<PxRectanglePosition> position) {
  if (appAdRectangle) appAdRectangle->Show(position);
}
void AppAdManagerV2::HideRectangle() {
  if (appAdRectangle) appAdRectangle->Hide();
}
glm::vec2 AppAdManagerV2::GetRectangleSizeOnScreen() const {
  // Without a wrapper the size is (0, 0), so layout code should not divide by it unchecked.
  return appAdRectangle ? appAdRectangle->GetSizeOnScreen() : glm::vec2(0.0f);
}

eBannerState AppAdManagerV2::BannerState() const { return appAdBanner ? appAdBanner->State() : eBannerState::None; }
eRectangleState AppAdManagerV2::RectangleState() const {
  return appAdRectangle ? appAdRectangle->State() : eRectangleState::None;
}
eInterstitialState AppAdManagerV2::InterstitialState() const {
  return appAdInterstitial ? appAdInterstitial->State() : eInterstitialState::None;
}
eInterstitialState AppAdManagerV2::ImageInterstitialState() const {
  return appAdImageInterstitial ? appAdImageInterstitial->State() : eInterstitialState::None;
}
eAppOpenState AppAdManagerV2::AppOpenAdState() const {
  return appAdAppOpenAd ? appAdAppOpenAd->State() : eAppOpenState::None;
}
// Gives None until PhaseA has made the reward wrapper, the same answer as for a wrapper that
// exists but has not been through Init.
eRewardState AppAdManagerV2::RewardState() const { return appAdReward ? appAdReward->State() : eRewardState::None; }
bool AppAdManagerV2::IsBannerRequestedShow() const { return appAdBanner && appAdBanner->IsShow(); }
bool AppAdManagerV2::IsRectangleRequestedShow() const { return appAdRectangle && appAdRectangle->IsShow(); }
// Needs both the request and a loaded view. The request survives a reload, so this turns false
// while an expired banner is being replaced and true again once the new one is Ready.
bool AppAdManagerV2::IsBannerShowing() const { return IsBannerRequestedShow() && IsLoadedBanner(); }
bool AppAdManagerV2::IsRectangleShowing() const { return IsRectangleRequestedShow() && IsLoadedRectangle(); }
bool AppAdManagerV2::IsAppOpenAdShowOnForeground() const {
  return appAdAppOpenAd && appAdAppOpenAd->ShowOnForeground();
}
// Has no effect before CreateWrappers has run, because the setting is kept in the wrapper and not
// here.
void AppAdManagerV2::SetAppOpenAdShowOnForeground(bool on) {
  if (appAdAppOpenAd) appAdAppOpenAd->SetShowOnForeground(on);
}

void AppAdManagerV2::OnApplicationFocus(bool hasFocus) {
  if (appAdAppOpenAd) appAdAppOpenAd->OnApplicationFocus(hasFocus);
}

// The null checks matter when the object is destroyed early: before PhaseA there is no reward
// wrapper to dispose of.
void AppAdManagerV2::OnDestroy() {
  if (appAdBanner) appAdBanner->Dispose();
  if (appAdRectangle) appAdRectangle->Dispose();
  if (appAdReward) appAdReward->Dispose();
  if (appAdInterstitial) appAdInterstitial->Dispose();
  if (appAdAppOpenAd) appAdAppOpenAd->Dispose();
}

}  // namespace heist
