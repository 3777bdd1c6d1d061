#include "game/admobwrapper/AppAdRectangleV2.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/Utils.h"

namespace heist {

AppAdRectangleV2::AppAdRectangleV2(Engine& engine, int loadRetryMax)
    : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax) {}

AppAdRectangleV2::~AppAdRectangleV2() { bannerView.reset(); }

bool AppAdRectangleV2::Init() {
  if (state_ != eRectangleState::None) return false;
  state_ = eRectangleState::Inited;
  return true;
}

RectanglePosition AppAdRectangleV2::Convert(const PxRectanglePosition& p) {
  return RectanglePosition::BuildFromUpCenterPos(engine_, adSize, p.AdCenterPosPxXOnScreen, p.AdUpPosPxYOnScreen);
}

void AppAdRectangleV2::Load(const std::string& unit, std::optional<PxRectanglePosition> position,
                            AdRequestBuilderFunc builder, AppAdRectangleEvents* ev) {
  eRectangleState s = state_;
  if (s == eRectangleState::Loading || s == eRectangleState::Dispose) return;
  adUnitId = unit;
  if (position)
    adPosition = Convert(*position);
  else if (!adPosition)
    adPosition = Convert(PxRectanglePosition::DefaultPosition(engine_));
  adRequestBuilderFunc = std::move(builder);
  events = ev;
  state_ = eRectangleState::Loading;
  loadCount = 0;
  LoadStep();
}

void AppAdRectangleV2::LoadStep() {
  loadCount += 1;
  state_ = eRectangleState::Loading;
  bannerView.reset();
  bannerView = std::make_unique<ads::BannerView>(engine_, adUnitId, adSize, defaultAdPosition);
  ads::BannerView& view = *bannerView;
  // These run on the SDK's thread. The loaded callback also reports the
  // content as opened, as the original flow does.
  view.OnBannerAdLoaded = [this] {
    if (events && events->OnAdContentOpenedNoSafe) events->OnAdContentOpenedNoSafe();
    Queue([this] { HandleLoaded(); });
  };
  view.OnBannerAdLoadFailed = [this](const ads::AdError& e) {
    std::string message = e.message;
    Queue([this, message] {
      if (state_ != eRectangleState::Loading) return;
      Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
      if (loadCount < LoadRetryMax) {
        LoadStep();
        return;
      }
      bannerView.reset();
      state_ = eRectangleState::LoadError;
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

void AppAdRectangleV2::Place() {
  if (bannerView && adPosition) bannerView->SetPosition(adPosition->xPosDp, adPosition->yPosDp);
}

void AppAdRectangleV2::HandleLoaded() {
  Log::Info("HandleAdLoaded event received");
  if (state_ != eRectangleState::Loading) return;
  MarkLoaded();
  if (isShow_ && bannerView) {
    bannerView->Show();
    Place();
  }
  state_ = eRectangleState::Ready;
  if (events) events->OnLoaded.Invoke();
}

void AppAdRectangleV2::Show(std::optional<PxRectanglePosition> position) {
  bool already = isShow_;
  isShow_ = true;
  if (position) adPosition = Convert(*position);
  switch (state_.load()) {
    case eRectangleState::Ready:
      if (IsExpired() || !bannerView) return;
      if (!already) bannerView->Show();
      Place();
      return;
    case eRectangleState::LoadError:
      Load(adUnitId, std::nullopt, adRequestBuilderFunc, events);
      return;
    default:
      return;
  }
}

void AppAdRectangleV2::Hide() {
  bool was = isShow_;
  isShow_ = false;
  if (state_ == eRectangleState::Ready && was && bannerView) bannerView->Hide();
}

void AppAdRectangleV2::Update() {
  if (state_ == eRectangleState::Ready && IsExpired()) Load(adUnitId, std::nullopt, adRequestBuilderFunc, events);
}

void AppAdRectangleV2::Dispose() {
  bannerView.reset();
  state_ = eRectangleState::Dispose;
}

glm::vec2 AppAdRectangleV2::GetSizeOnScreen() const {
  eRectangleState s = state_;
  if (s == eRectangleState::None || s == eRectangleState::Dispose) return {0, 0};
  float scale = Utils::GetDeviceScale(engine_);
  return {static_cast<float>(adSize.width) * scale, static_cast<float>(adSize.height) * scale};
}

}  // namespace heist
