/*
 * Joins the rectangle interface to the shared banner-view base by naming the interface, state enum
 * and event type as template arguments. The private overrides fill in what differs for this
 * format: the starting position, the placing and the reload.
 */
#pragma once
// The medium-rectangle wrapper (300 x 250): as the banner, placed by a
// PxRectanglePosition converted to device-independent units.
#include "game/admobwrapper/AppAdBannerViewBase.h"
#include "game/admobwrapper/IAppAdRectangle.h"
#include "game/admobwrapper/RectanglePosition.h"

namespace heist {

class AppAdRectangleV2 : public AppAdBannerViewBase<IAppAdRectangle, eRectangleState, AppAdRectangleEvents> {
 public:
  explicit AppAdRectangleV2(Engine& engine, int loadRetryMax = 3);

  void Load(const std::string& adUnitId, std::optional<PxRectanglePosition> position,
            AdRequestBuilderFunc adRequestBuilder, AppAdRectangleEvents* events) override;
  void Show(std::optional<PxRectanglePosition> position = std::nullopt) override;
  glm::vec2 GetSizeOnScreen() const override;

  ads::AdPosition defaultAdPosition = ads::AdPosition::Top;
  // In device-independent units, and empty until a Load or Show sets it. Place reuses the stored
  // values without converting again.
  std::optional<RectanglePosition> adPosition;
  float adCenterPosPxXOnScreen = 0.0f;
  float adUpPosPxYOnScreen = 0.0f;

 private:
  ads::AdPosition StartPosition() const override { return defaultAdPosition; }
  void Place() override;
  void Reload() override;
  RectanglePosition Convert(const PxRectanglePosition& p);
};

}  // namespace heist
