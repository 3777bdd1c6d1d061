#include "game/admobwrapper/AppAdBannerV2.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/ads/MobileAds.h"

#include <cmath>

namespace heist {

AppAdBannerV2::AppAdBannerV2(Engine& engine, int loadRetryMax) : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax) {}

AppAdBannerV2::~AppAdBannerV2() { bannerView.reset(); }

bool AppAdBannerV2::Init() {
  if (state_ != eBannerState::None) return false;
  state_ = eBannerState::Inited;
  return true;
}

void AppAdBannerV2::Load(const std::string& unit, std::optional<ads::AdSize> size, AdRequestBuilderFunc builder,
                         AppAdBannerEvents* ev) {
  eBannerState s = state_;
  if (s == eBannerState::None || s == eBannerState::Loading || s == eBannerState::Dispose) return;
  adUnitId = unit;
  if (size) {
    adSize = *size;
  } else {
    int width_dp = static_cast<int>(std::floor(static_cast<float>(engine_.input().screenWidth) / sdk_.DeviceScale()));
    adSize = ads::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(width_dp);
  }
  adRequestBuilderFunc = std::move(builder);
  events = ev;
  state_ = eBannerState::Loading;
  loadCount = 0;
  LoadStep();
}

void AppAdBannerV2::LoadStep() {
  loadCount += 1;
  state_ = eBannerState::Loading;
  bannerView.reset();
  bannerView = std::make_unique<ads::BannerView>(engine_, adUnitId, adSize, adPosition);
  ads::BannerView& view = *bannerView;
  // These run on the SDK's thread.
  view.OnBannerAdLoaded = [this] { Queue([this] { HandleLoaded(); }); };
  view.OnBannerAdLoadFailed = [this](const ads::AdError& e) {
    std::string message = e.message;
    Queue([this, message] {
      if (state_ != eBannerState::Loading) return;
      Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
      if (loadCount < LoadRetryMax) {
        LoadStep();
        return;
      }
      bannerView.reset();
      state_ = eBannerState::LoadError;
      if (events) events->OnLoadFailed.Invoke(message);
    });
  };
  view.OnAdFullScreenContentOpened = [this] {
    if (events && events->OnAdContentOpenedNoSafe) events->OnAdContentOpenedNoSafe();
    Queue([this] {
      Log::Info("HandleAdOpened event received");
      if (events) events->OnAdContentOpened.Invoke();
    });
  };
  view.OnAdFullScreenContentClosed = [this] {
    Queue([this] {
      Log::Info("HandleAdClosed event received");
      if (events) events->OnAdContentClosed.Invoke();
    });
  };
  view.LoadAd(BuildRequest(adRequestBuilderFunc));
  view.Hide();
}

void AppAdBannerV2::HandleLoaded() {
  Log::Info("HandleAdLoaded event received");
  if (state_ != eBannerState::Loading) return;
  MarkLoaded();
  if (isShow_ && bannerView) {
    bannerView->Show();
    bannerView->SetPosition(adPosition);
  }
  state_ = eBannerState::Ready;
  if (events) events->OnLoaded.Invoke();
}

void AppAdBannerV2::Show(std::optional<ads::AdPosition> position) {
  bool already = isShow_;
  isShow_ = true;
  if (position) adPosition = *position;
  switch (state_.load()) {
    case eBannerState::Ready:
      if (IsExpired() || !bannerView) return;
      if (!already) bannerView->Show();
      bannerView->SetPosition(adPosition);
      return;
    case eBannerState::LoadError:
      Load(adUnitId, adSize, adRequestBuilderFunc, events);
      return;
    default:
      return;
  }
}

void AppAdBannerV2::Hide() {
  bool was = isShow_;
  isShow_ = false;
  if (state_ == eBannerState::Ready && was && bannerView) bannerView->Hide();
}

void AppAdBannerV2::Update() {
  if (state_ == eBannerState::Ready && IsExpired()) Load(adUnitId, adSize, adRequestBuilderFunc, events);
}

void AppAdBannerV2::Dispose() {
  bannerView.reset();
  state_ = eBannerState::Dispose;
}

}  // namespace heist
