/*
 * Loads and shows one SDK interstitial ad on top of the shared retry logic. LoadStep makes a new
 * ad for each try and connects its callbacks, which change the atomic state directly on the SDK's
 * thread but queue the events and retries. After a close or a failed show the state stays as it is
 * until the owner calls ReLoad.
 */
#include "game/admobwrapper/AppAdInterstitialV2.h"

#include "engine/core/Log.h"

namespace heist {

AppAdInterstitialV2::AppAdInterstitialV2(Engine& engine, int loadRetryMax)
    : AppAdFullScreenBase(engine, loadRetryMax) {}

AppAdInterstitialV2::~AppAdInterstitialV2() { interstitialAd.reset(); }

void AppAdInterstitialV2::LoadStep() {
  loadCount += 1;
  state_ = eInterstitialState::Loading;
  interstitialAd.reset();
  interstitialAd = std::make_unique<ads::InterstitialAd>(engine_, adUnitId);
  ads::InterstitialAd& ad = *interstitialAd;
  // These run on the SDK's thread.
  ad.OnAdLoaded = [this] {
    Log::Info("HandleAdLoaded event received");
    if (state_ != eInterstitialState::Loading) return;
    // The load time is recorded before Ready is set, so whoever sees Ready judges expiry by this
    // load and not by an earlier one.
    MarkLoaded();
    state_ = eInterstitialState::Ready;
    Queue([this] {
      if (events) events->OnLoaded.Invoke();
    });
  };
  ad.OnAdFailedToLoad = [this](const ads::AdError& e) {
    std::string message = e.message;
    Queue([this, message] { LoadFailed(message); });
  };
  ad.OnAdFullScreenContentFailed = [this](const ads::AdError& e) {
    eInterstitialState expected = eInterstitialState::Showing;
    // Only the step from Showing to ShowError goes on, so a repeated failure report raises no
    // second event.
    if (!state_.compare_exchange_strong(expected, eInterstitialState::ShowError)) return;
    std::string message = e.message;
    Queue([this, message] {
      Log::Info("HandleInterstitialAdFailedToShow event received with message: {}", message);
      if (events) events->OnShowFailed.Invoke(message);
    });
  };
  ad.OnAdFullScreenContentClosed = [this] {
    Queue([this] {
      if (events) events->OnRewarded.Invoke();
    });
  };
  ad.LoadAd(BuildRequest(adRequestBuilderFunc));
}

bool AppAdInterstitialV2::Show() {
  if (state_ != eInterstitialState::Ready || IsExpired() || !interstitialAd) return false;
  // Set before the SDK call, because the failure callback accepts only Showing and may come while
  // Show is still running.
  state_ = eInterstitialState::Showing;
  interstitialAd->Show();
  return true;
}

void AppAdInterstitialV2::Update() {
  if (state_ == eInterstitialState::Ready && IsExpired()) {
    // The replacement gets its full number of tries, whatever the expired ad used up.
    loadCount = 0;
    LoadStep();
  }
}

void AppAdInterstitialV2::Dispose() {
  if (!interstitialAd) return;
  interstitialAd.reset();
  state_ = eInterstitialState::Dispose;
}

}  // namespace heist
