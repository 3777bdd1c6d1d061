/*
 * Lets the ad manager drive the app-open ad without knowing its class. Besides the usual load,
 * show and update calls, it takes focus changes, a switch for showing on return to the foreground,
 * and notices about other full-screen ads.
 */
#pragma once
// The app-open format as the ad manager holds it.
#include "game/admobwrapper/AdStates.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdWrapperBase.h"

#include <string>

namespace heist {

class IAppAdAppOpen {
 public:
  virtual ~IAppAdAppOpen() = default;
  virtual eAppOpenState State() const = 0;
  virtual bool ShowOnForeground() const = 0;
  virtual void SetShowOnForeground(bool on) = 0;
  virtual bool Init() = 0;
  virtual bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder,
                    AppAdAppOpenAdEvents* adEvents) = 0;
  virtual bool ReLoad() = 0;
  virtual bool Show() = 0;
  virtual void Update() = 0;
  // Pairs with OnFailedToShowOtherAd, which tells the wrapper that the announced ad did not appear
  // after all.
  virtual void OnShowOtherAd() = 0;
  virtual void OnFailedToShowOtherAd() = 0;
  virtual void Dispose() = 0;
  virtual void OnApplicationFocus(bool hasFocus) = 0;
};

}  // namespace heist
