/*
 * Loads an app-open ad, keeps it until it is shown or expires, and shows it when the player
 * returns. Init must come first, then Load, which runs LoadStep until Adopt takes the ad or the
 * attempts run out. SDK callbacks do their work through Queue, so state changes and event calls do
 * not happen inside them. Update has to run every frame: it replaces an expired ad and counts down
 * the delay that leads to ForegroundCheck.
 */
#include "game/admobwrapper/AppAdAppOpen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/Utils.h"
#include "sdk/ads/MobileAds.h"

namespace heist {

AppAdAppOpen::AppAdAppOpen(Engine& engine, int loadRetryMax) : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax) {}

// The listener captures this object, so it must be gone before the object is.
AppAdAppOpen::~AppAdAppOpen() {
  if (app_state_listener_) sdk_.RemoveAppStateListener(app_state_listener_);
  appOpenAd.reset();
}

// Switching off also cancels a return that is still waiting out its delay.
void AppAdAppOpen::SetShowOnForeground(bool on) {
  _showOnForeground = on;
  if (!on) ClearForegroundDelay();
}

void AppAdAppOpen::ClearForegroundDelay() {
  _onForeground = false;
  _foregroundDelayCount = 0;
  _foregroundDelayTimer = 0.0;
}

bool AppAdAppOpen::Init() {
  if (state_ != eAppOpenState::None) return false;
  state_ = eAppOpenState::Inited;
  app_state_listener_ = sdk_.AddAppStateListener([this](ads::AppState s) {
    if (s != ads::AppState::Foreground || !_showOnForeground) return;
    // Each new return restarts both the frame count and the timer.
    Queue([this] {
      _onForeground = true;
      _foregroundDelayCount = 0;
      _foregroundDelayTimer = engine_.time().time;
    });
  });
  return true;
}

// The events record is kept as a bare pointer, so it must outlive its use here or be replaced by
// another Load.
bool AppAdAppOpen::Load(const std::string& unit, AdRequestBuilderFunc builder, AppAdAppOpenAdEvents* ev) {
  eAppOpenState s = state_;
  if (s == eAppOpenState::None || s == eAppOpenState::Loading || s == eAppOpenState::Dispose) return false;
  loadCount = 0;
  adUnitId = unit;
  adRequestBuilderFunc = std::move(builder);
  _adEvents = ev;
  LoadStep();
  return true;
}

// Repeats the last Load with its stored unit, builder and events. Inited is refused because no
// Load has supplied them yet; Ready, Showing and both error states may reload.
bool AppAdAppOpen::ReLoad() {
  eAppOpenState s = state_;
  if (s == eAppOpenState::None || s == eAppOpenState::Inited || s == eAppOpenState::Loading ||
      s == eAppOpenState::Dispose || Utils::IsBlank(adUnitId))
    return false;
  loadCount = 0;
  LoadStep();
  return true;
}

// One attempt. loadCount includes the first try, so with LoadRetryMax at 3 the failures of
// attempts 1 and 2 start another and the third ends in LoadError. The ad held before is dropped
// first.
void AppAdAppOpen::LoadStep() {
  loadCount += 1;
  state_ = eAppOpenState::Loading;
  appOpenAd.reset();
  ads::AppOpenAd::Load(engine_, adUnitId, ads::ScreenOrientation::Portrait, BuildRequest(adRequestBuilderFunc),
                       [this, alive = Alive()](std::shared_ptr<ads::AppOpenAd> ad, const ads::AdError* error) {
                         // The answer may come after the wrapper is destroyed; this test must
                         // precede any use of its members.
                         if (!alive.lock()) return;
                         if (error) {
                           std::string message = error->message;
                           // The failed ad is dropped on the main thread, not inside its own callback.
                           Queue([this, message, failed = std::move(ad)]() mutable {
                             failed.reset();
                             Log::Info("HandleAppOpenAdFailedToLoad Failed to load the ad. message: {}", message);
                             if (loadCount < LoadRetryMax) {
                               LoadStep();
                               return;
                             }
                             appOpenAd.reset();
                             state_ = eAppOpenState::LoadError;
                             if (_adEvents) _adEvents->OnLoadFailed.Invoke(message);
                           });
                           return;
                         }
                         Queue([this, loaded = std::move(ad)]() mutable { Adopt(std::move(loaded)); });
                       });
}

void AppAdAppOpen::Adopt(std::shared_ptr<ads::AppOpenAd> ad) {
  Log::Info("HandleAppOpenAdSuccessToLoad event received");
  // Only the answer to a load in progress is taken; otherwise the ad is released on return.
  if (state_ != eAppOpenState::Loading) return;
  MarkLoaded();
  appOpenAd = std::move(ad);
  ads::AppOpenAd& a = *appOpenAd;
  a.OnAdFullScreenContentClosed = [this] {
    Queue([this] {
      Log::Info("HandleAdDidDismissFullScreenContent event received message:{}", "closed");
      if (_adEvents) _adEvents->OnRewarded.Invoke();
    });
  };
  a.OnAdFullScreenContentFailed = [this](const ads::AdError& e) {
    std::string message = e.message;
    Queue([this, message] {
      // A failure counts only while showing, so a late or repeated one raises no second
      // OnShowFailed.
      if (state_ != eAppOpenState::Showing) return;
      state_ = eAppOpenState::ShowError;
      Log::Info("HandleAdFailedToPresentFullScreenContent event received with message: {}", message);
      if (_adEvents) _adEvents->OnShowFailed.Invoke(message);
    });
  };
  a.OnAdFullScreenContentOpened = [this] {
    Queue([this] {
      Log::Info("HandleAdDidPresentFullScreenContent event received message:{}", "opened");
      if (_adEvents) _adEvents->OnShow.Invoke();
    });
  };
  a.OnAdImpressionRecorded = [this] {
    Queue([] { Log::Info("HandleAdDidRecordImpression event received message:{}", "impression"); });
  };
  a.OnAdPaid = [this](const ads::AdValue& v) {
    Queue([v] { Log::Info("HandlePaidEvent event received message:{} {}", v.valueMicros, v.currencyCode); });
  };
  state_ = eAppOpenState::Ready;
  if (_adEvents) _adEvents->OnLoaded.Invoke();
}

bool AppAdAppOpen::Show() {
  if (state_ != eAppOpenState::Ready || !appOpenAd || IsExpired()) return false;
  state_ = eAppOpenState::Showing;
  appOpenAd->Show();
  return true;
}

void AppAdAppOpen::Update() {
  if (state_ == eAppOpenState::Ready && IsExpired()) ReLoad();
  if (!_onForeground) return;
  // Both limits must pass. For a return stamped at 10.0 s, two updates raise the count to 2, and
  // the first later update past 10.5 s runs the check.
  if (_foregroundDelayCount >= _foregroundDelayMax &&
      engine_.time().time > _foregroundDelayTimer + static_cast<double>(_foregroundDelayTime)) {
    ClearForegroundDelay();
    ForegroundCheck();
    return;
  }
  _foregroundDelayCount += 1;
}

void AppAdAppOpen::ForegroundCheck() {
  // Read and cleared in one step, before any early return, so another ad suppresses only one
  // return.
  bool showed_other = _onShowedOtherAd.exchange(false);
  // After a failed load the return is used to try again, and nothing is shown this time.
  if (state_ == eAppOpenState::LoadError) {
    ReLoad();
    return;
  }
  if (showed_other || state_ != eAppOpenState::Ready || !appOpenAd || IsExpired() || !_showOnForeground) return;
  // Leaving at 100 s and being checked at 290 s gives 190 s, above the default 180, so the ad
  // shows; exactly 180 does not.
  if (engine_.time().realtimeSinceStartup - _applicationLeaveTime > static_cast<double>(BackgroundNeedTime)) Show();
}

void AppAdAppOpen::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) _applicationLeaveTime = engine_.time().realtimeSinceStartup;
}

void AppAdAppOpen::Dispose() {
  if (!appOpenAd) return;
  appOpenAd.reset();
  ClearForegroundDelay();
  if (app_state_listener_) sdk_.RemoveAppStateListener(app_state_listener_);
  app_state_listener_ = 0;
  state_ = eAppOpenState::Dispose;
}

}  // namespace heist
