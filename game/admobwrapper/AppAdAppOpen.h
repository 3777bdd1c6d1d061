#pragma once
// The app-open wrapper: an app-open ad shown when the player comes back to
// the game after more than `BackgroundNeedTime` seconds away, unless another
// ad took the screen meanwhile. The return is acted on after a short delay
// (at least `_foregroundDelayMax` frames and `_foregroundDelayTime` seconds)
// so the game is running again first. Loaded ads expire after 3 h 57 min.
#include "game/admobwrapper/IAppAdAppOpen.h"
#include "sdk/ads/AppOpenAd.h"

#include <atomic>
#include <memory>

namespace heist {

class AppAdAppOpen : public IAppAdAppOpen, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 14220.0;

  explicit AppAdAppOpen(Engine& engine, int loadRetryMax = 3);
  ~AppAdAppOpen() override;

  eAppOpenState State() const override { return state_; }
  bool ShowOnForeground() const override { return _showOnForeground; }
  void SetShowOnForeground(bool on) override;
  bool Init() override;
  bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder,
            AppAdAppOpenAdEvents* adEvents) override;
  bool ReLoad() override;
  bool Show() override;
  void Update() override;
  void OnShowOtherAd() override { _onShowedOtherAd = true; }
  void OnFailedToShowOtherAd() override { _onShowedOtherAd = false; }
  void Dispose() override;
  void OnApplicationFocus(bool hasFocus) override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  std::shared_ptr<ads::AppOpenAd> appOpenAd;
  int LoadRetryMax = 3;
  int loadCount = 0;
  std::string adUnitId;
  AdRequestBuilderFunc adRequestBuilderFunc;
  AppAdAppOpenAdEvents* _adEvents = nullptr;
  float BackgroundNeedTime = 180.0f;
  double _applicationLeaveTime = 0.0;
  // Stored by the banner's callback thread.
  std::atomic<bool> _onShowedOtherAd{false};
  bool _onForeground = false;
  int _foregroundDelayCount = 0;
  int _foregroundDelayMax = 2;
  float _foregroundDelayTime = 0.5f;
  double _foregroundDelayTimer = 0.0;

 private:
  void LoadStep();
  void Adopt(std::shared_ptr<ads::AppOpenAd> ad);
  void ClearForegroundDelay();
  void ForegroundCheck();
  bool _showOnForeground = false;
  int app_state_listener_ = 0;
  std::atomic<eAppOpenState> state_{eAppOpenState::None};
};

}  // namespace heist
