#include "game/admobwrapper/AppAdInterstitialV2.h"

#include "engine/core/Log.h"

namespace heist {

AppAdInterstitialV2::AppAdInterstitialV2(Engine& engine, int loadRetryMax)
    : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax) {}

AppAdInterstitialV2::~AppAdInterstitialV2() { interstitialAd.reset(); }

bool AppAdInterstitialV2::Init() {
  if (state_ != eInterstitialState::None) return false;
  state_ = eInterstitialState::Inited;
  return true;
}

bool AppAdInterstitialV2::Load(const std::string& unit, AdRequestBuilderFunc builder, AppAdInterstitialEvents* ev) {
  eInterstitialState s = state_;
  if (s == eInterstitialState::None || s == eInterstitialState::Loading || s == eInterstitialState::Dispose)
    return false;
  loadCount = 0;
  adUnitId = unit;
  adRequestBuilderFunc = std::move(builder);
  events = ev;
  LoadStep();
  return true;
}

bool AppAdInterstitialV2::ReLoad() {
  eInterstitialState s = state_;
  if (s == eInterstitialState::None || s == eInterstitialState::Inited || s == eInterstitialState::Loading ||
      s == eInterstitialState::Dispose)
    return false;
  loadCount = 0;
  LoadStep();
  return true;
}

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
    MarkLoaded();
    state_ = eInterstitialState::Ready;
    Queue([this] {
      if (events) events->OnLoaded.Invoke();
    });
  };
  ad.OnAdFailedToLoad = [this](const ads::AdError& e) {
    std::string message = e.message;
    Queue([this, message] {
      Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
      if (loadCount < LoadRetryMax) {
        LoadStep();
        return;
      }
      interstitialAd.reset();
      state_ = eInterstitialState::LoadError;
      if (events) events->OnLoadFailed.Invoke(message);
    });
  };
  ad.OnAdFullScreenContentFailed = [this](const ads::AdError& e) {
    eInterstitialState expected = eInterstitialState::Showing;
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
  state_ = eInterstitialState::Showing;
  interstitialAd->Show();
  return true;
}

void AppAdInterstitialV2::Update() {
  if (state_ == eInterstitialState::Ready && IsExpired()) {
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
