#pragma once
// The medium-rectangle wrapper (300 x 250): as the banner, placed by a
// PxRectanglePosition converted to device-independent units.
#include "game/admobwrapper/IAppAdRectangle.h"
#include "game/admobwrapper/RectanglePosition.h"
#include "sdk/ads/BannerView.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdRectangleV2 : public IAppAdRectangle, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  explicit AppAdRectangleV2(Engine& engine, int loadRetryMax = 3);
  ~AppAdRectangleV2() override;

  eRectangleState State() const override { return state_; }
  bool IsShow() const override { return isShow_; }
  bool Init() override;
  void Load(const std::string& adUnitId, std::optional<PxRectanglePosition> position,
            AdRequestBuilderFunc adRequestBuilder, AppAdRectangleEvents* events) override;
  void Show(std::optional<PxRectanglePosition> position = std::nullopt) override;
  void Hide() override;
  void Update() override;
  void Dispose() override;
  glm::vec2 GetSizeOnScreen() const override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::unique_ptr<ads::BannerView> bannerView;
  int LoadRetryMax = 3;
  int loadCount = 0;
  ads::AdPosition defaultAdPosition = ads::AdPosition::Top;
  std::optional<RectanglePosition> adPosition;
  std::string adUnitId;
  ads::AdSize adSize = ads::AdSize::MediumRectangle();
  AdRequestBuilderFunc adRequestBuilderFunc;
  AppAdRectangleEvents* events = nullptr;
  float adCenterPosPxXOnScreen = 0.0f;
  float adUpPosPxYOnScreen = 0.0f;

 private:
  void LoadStep();
  void HandleLoaded();
  void Place();
  RectanglePosition Convert(const PxRectanglePosition& p);
  std::atomic<eRectangleState> state_{eRectangleState::None};
  bool isShow_ = false;
};

}  // namespace heist
