/*
 * Declares the component that owns one wrapper per ad format, reached through its IAppAd
 * interface, together with the event object that wrapper reports to. Reward, interstitial and
 * image interstitial each add a shared result record and a flag for the pending request; app-open
 * has a record but no flag, while banner and rectangle have neither. One of the two Init calls
 * supplies the unit set, state_ and admob_init_state_ hold the start-up progress, and the
 * per-frame work arrives through Update.
 */
#pragma once
// The single owner of all advertising, on the application object. It picks
// the unit set (AppAdSettings), starts up in three steps (tracking consent;
// the mediation starters and the ads SDK; the six format wrappers with their
// first loads), and turns the wrappers' events into one result per request
// for at most one pending request per format. Everything runs on the main
// thread; the SDK's start-up completion comes back through its dispatcher.
#include "engine/core/Component.h"
#include "game/admobwrapper/ATT.h"
#include "game/admobwrapper/AdResultEvents.h"
#include "game/admobwrapper/AdType.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdSettings.h"
#include "game/admobwrapper/IAppAdAppOpen.h"
#include "game/admobwrapper/IAppAdBanner.h"
#include "game/admobwrapper/IAppAdInterstitial.h"
#include "game/admobwrapper/IAppAdRectangle.h"
#include "game/admobwrapper/IAppAdReward.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace heist {

class AppAdManagerV2 : public ComponentOf<AppAdManagerV2> {
 public:
  static constexpr const char* kTypeName = "AppAdManagerV2";
  static const FieldList& Fields();

  // Tracked beside eAdmobInitState, which has its own numbering, so never compare the two by
  // value: 2 is AdmobInit here but FinishedAdmobInitialize there.
  enum class eState { NotInit = 0, AttInit = 1, AdmobInit = 2, Ready = 3 };
  enum class eAdmobInitState { None = 0, AdMobInitializing = 1, FinishedAdmobInitialize = 2, FinishedAll = 3 };

  bool Init(const std::optional<std::string>& mode);
  bool Init(std::shared_ptr<const AppAdSettings::AdSetting> adSetting);

  eState State() const { return state_; }
  eAdmobInitState admobInitState() const { return admob_init_state_; }
  const std::optional<std::string>& Mode() const { return settings.Mode(); }
  // True for the modes "release" and "release_old". A custom unit set leaves the mode null, so
  // this stays false even if its units are production ones.
  bool IsReleaseMode() const { return settings.IsReleaseMode(); }

  eBannerState BannerState() const;
  eRectangleState RectangleState() const;
  eInterstitialState InterstitialState() const;
  eInterstitialState ImageInterstitialState() const;
  eAppOpenState AppOpenAdState() const;
  eRewardState RewardState() const;
  bool IsBannerRequestedShow() const;
  bool IsRectangleRequestedShow() const;
  bool IsBannerShowing() const;
  bool IsRectangleShowing() const;
  bool IsAppOpenAdShowOnForeground() const;
  void SetAppOpenAdShowOnForeground(bool on);

  // The manager shares the caller's record until it has raised one result.
  bool Async_RequestReward(std::shared_ptr<RewardResultEvents> record);
  bool CanRequestReward() const;
  bool IsLoadedReward() const;
  std::optional<ads::Reward> GetLoadedReward() const;
  bool Async_RequestInterstitial(std::shared_ptr<InterstitialResultEvents> record);
  bool CanRequestInterstitial() const;
  bool IsLoadedInterstitial() const;
  bool Async_RequestImageInterstitial(std::shared_ptr<InterstitialResultEvents> record);
  bool CanRequestImageInterstitial() const;
  bool IsLoadedImageInterstitial() const;
  bool IsLoadedBanner() const;
  void ShowBanner(std::optional<ads::AdPosition> position = std::nullopt);
  void HideBanner();
  bool IsLoadedRectangle() const;
  // Takes screen pixels (horizontal centre and top edge), not an ads::AdPosition as the banner
  // does. For no position, AppAdRectangleV2::Show keeps the one it already has.
  void ShowRectangle(std::optional<PxRectanglePosition> position = std::nullopt);
  void HideRectangle();
  glm::vec2 GetRectangleSizeOnScreen() const;
  // Replaces the earlier record without invoking it, and a null pointer leaves none. Unlike the
  // Async_Request calls, it asks for no ad and reports no success.
  void SetAppOpenAdResultEvents(std::shared_ptr<AppOpenAdResultEvents> record) {
    appOpenAdResultEvents = std::move(record);
  }
  // Has the signature of AdRequestBuilderFunc, so it can be handed to a wrapper's Load. The
  // default builder it returns is also what BuildRequest falls back to when it gets none.
  static std::optional<ads::AdRequestBuilder> CommonRequestBuilder() { return ads::AdRequestBuilder(); }

  void Awake() override;
  // The wrappers have an Update of their own that their owner must call each frame; AppAdRewardV2
  // counts those calls to decide when a closed ad gets its result.
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  // The consent bridge; tests stand a prompt in for it.
  std::function<ATT::ATTStatus()> attStatus = &ATT::GetAttStatus;
  std::function<void(ATT::ATTAlertResultCallback)> attRequest = &ATT::ShowRequestATTAlert;

  // Starts in mode "develop" and accepts one successful Init of either kind; later ones are
  // refused.
  AppAdSettings settings;
  // The wrapper pointers are null until filled, so code that can run before start-up ends has to
  // check them.
  std::unique_ptr<IAppAdBanner> appAdBanner;
  std::unique_ptr<IAppAdRectangle> appAdRectangle;
  std::unique_ptr<IAppAdReward> appAdReward;
  std::unique_ptr<IAppAdInterstitial> appAdInterstitial;
  // Same interface, state enum and event type as the ordinary interstitial, so the compiler cannot
  // catch a mix-up between the two sets of members.
  std::unique_ptr<IAppAdInterstitial> appAdImageInterstitial;
  std::unique_ptr<IAppAdAppOpen> appAdAppOpenAd;

  // Wrappers receive their event object as a raw pointer in Load, and the reward wrapper uses it
  // later from queued work. It must stay alive for as long as its wrapper can still report.
  std::unique_ptr<AppAdRewardEvents> appAdRewardEvents;
  std::shared_ptr<RewardResultEvents> rewardResultEvents;
  bool needShowRewardOnLoaded = false;
  std::unique_ptr<AppAdInterstitialEvents> appAdInterstitialEvents;
  std::shared_ptr<InterstitialResultEvents> interstitialResultEvents;
  bool needShowInterstitialOnLoaded = false;
  std::unique_ptr<AppAdInterstitialEvents> appAdImageInterstitialEvents;
  std::shared_ptr<InterstitialResultEvents> imageInterstitialResultEvents;
  bool needShowImageInterstitialOnLoaded = false;
  std::unique_ptr<AppAdAppOpenAdEvents> appAdAppOpenAdAdEvents;
  std::shared_ptr<AppOpenAdResultEvents> appOpenAdResultEvents;
  std::unique_ptr<AppAdBannerEvents> appAdBannerEvents;
  std::unique_ptr<AppAdRectangleEvents> appAdRectangleEvents;

 private:
  void CreateWrappers();
  void StartConsent();
  void AdmobInitStep();
  void PhaseA();
  void PhaseB();
  void RunStarters();
  void ConnectEvents();
  // A member pointer names the slot, not its present content, so a handler that goes through it
  // later sees the wrapper, record or flag of that moment. All three must belong to the same
  // format: the image wrapper goes with imageInterstitialResultEvents and
  // needShowImageInterstitialOnLoaded.
  void ConnectInterstitial(AppAdInterstitialEvents& ev, std::unique_ptr<IAppAdInterstitial> AppAdManagerV2::*wrapper,
                           std::shared_ptr<InterstitialResultEvents> AppAdManagerV2::*slot, bool AppAdManagerV2::*flag);
  void FirstLoads();
  bool RequestInterstitialOn(IAppAdInterstitial* wrapper, std::shared_ptr<InterstitialResultEvents> record,
                             std::shared_ptr<InterstitialResultEvents> AppAdManagerV2::*slot,
                             bool AppAdManagerV2::*flag);
  // Takes a plain int, so states of different enum types can share one test.
  static bool CanRequest(int state);
  void MarkAppOpenPreempted();

  eState state_ = eState::NotInit;
  eAdmobInitState admob_init_state_ = eAdmobInitState::None;
  // Members are destroyed in reverse order, so this goes first: weak pointers taken from it have
  // expired before the wrappers and event objects above are freed.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace heist
