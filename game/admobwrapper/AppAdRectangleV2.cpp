/*
 * Adds placement to the shared banner-view code. Pixel positions are converted when they arrive in
 * Load or Show, kept in adPosition, and written to the SDK view by Place.
 */
#include "game/admobwrapper/AppAdRectangleV2.h"

#include "engine/core/Engine.h"
#include "game/admobwrapper/Utils.h"

namespace heist {

AppAdRectangleV2::AppAdRectangleV2(Engine& engine, int loadRetryMax) : AppAdBannerViewBase(engine, loadRetryMax, true) {
  // Convert and GetSizeOnScreen both read adSize, so it is set before either can run.
  adSize = ads::AdSize::MediumRectangle();
}

RectanglePosition AppAdRectangleV2::Convert(const PxRectanglePosition& p) {
  return RectanglePosition::BuildFromUpCenterPos(engine_, adSize, p.AdCenterPosPxXOnScreen, p.AdUpPosPxYOnScreen);
}

void AppAdRectangleV2::Load(const std::string& unit, std::optional<PxRectanglePosition> position,
                            AdRequestBuilderFunc builder, AppAdRectangleEvents* ev) {
  eRectangleState s = state_;
  // A call during a load is dropped whole, including its new position and unit.
  if (s == eRectangleState::Loading || s == eRectangleState::Dispose) return;
  adUnitId = unit;
  // A given position wins, then the one already kept, and the default only when there is none.
  // Reload relies on this: it passes no position and so stays in place.
  if (position)
    adPosition = Convert(*position);
  else if (!adPosition)
    adPosition = Convert(PxRectanglePosition::DefaultPosition(engine_));
  StartLoad(std::move(builder), ev);
}

void AppAdRectangleV2::Place() {
  if (bannerView && adPosition) bannerView->SetPosition(adPosition->xPosDp, adPosition->yPosDp);
}

void AppAdRectangleV2::Show(std::optional<PxRectanglePosition> position) {
  // Read before the flag is set, so ShowAfterAsked can tell a first request from a repeated one.
  bool already = isShow_;
  isShow_ = true;
  if (position) adPosition = Convert(*position);
  ShowAfterAsked(already);
}

void AppAdRectangleV2::Reload() { Load(adUnitId, std::nullopt, adRequestBuilderFunc, events); }

glm::vec2 AppAdRectangleV2::GetSizeOnScreen() const {
  eRectangleState s = state_;
  if (s == eRectangleState::None || s == eRectangleState::Dispose) return {0, 0};
  float scale = Utils::GetDeviceScale(engine_);
  // With a device scale of 2, the 300 x 250 unit gives 600 x 500 pixels.
  return {static_cast<float>(adSize.width) * scale, static_cast<float>(adSize.height) * scale};
}

}  // namespace heist
