#pragma once
// What the banner and the medium rectangle share: one SDK banner view for
// one unit, hidden as soon as it is made, rebuilt for every try of a load
// (up to `LoadRetryMax`), shown once loaded when the game has asked for it,
// and replaced after 57 minutes. `IsShow` is what the game asked for and
// survives reloads. The two differ in how they are placed and in what a
// reload keeps, which they supply through Place() and Reload().
#include "game/admobwrapper/AppAdWrapperBase.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerView.h"

#include <atomic>
#include <memory>
#include <string>

namespace heist {

template <class Interface, class StateT, class EventsT>
class AppAdBannerViewBase : public Interface, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  ~AppAdBannerViewBase() override;

  StateT State() const override { return state_; }
  bool IsShow() const override { return isShow_; }
  bool Init() override;
  void Hide() override;
  void Update() override;
  void Dispose() override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::unique_ptr<ads::BannerView> bannerView;
  int LoadRetryMax = 3;
  int loadCount = 0;
  std::string adUnitId;
  ads::AdSize adSize;
  AdRequestBuilderFunc adRequestBuilderFunc;
  EventsT* events = nullptr;

 protected:
  // `openedOnLoad`: a load also reports the content as opened, on the SDK's
  // thread, as the rectangle's flow does.
  AppAdBannerViewBase(Engine& engine, int loadRetryMax, bool openedOnLoad);

  // Starts the first try of a load with the unit, size and builder already set.
  void StartLoad(AdRequestBuilderFunc builder, EventsT* ev);
  // The part of Show() after the position is taken: shows a loaded banner
  // at once, or loads again after a failed load.
  void ShowAfterAsked(bool alreadyShown);
  // Where a new view starts, before it is placed.
  virtual ads::AdPosition StartPosition() const = 0;
  // Puts the shown view where the game asked.
  virtual void Place() = 0;
  // Loads again with what the last load was given.
  virtual void Reload() = 0;

  std::atomic<StateT> state_{StateT::None};
  bool isShow_ = false;

 private:
  void LoadStep();
  void HandleLoaded();
  bool openedOnLoad_;
};

}  // namespace heist
