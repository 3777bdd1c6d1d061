/*
 * One contract for both interstitial wrappers of the manager. Nothing in it tells them apart; the
 * unit id and event object passed to Load do.
 */
#pragma once
// The interstitial formats as the ad manager holds them.
#include "game/admobwrapper/AdStates.h"
#include "game/admobwrapper/AppAdEvents.h"
#include "game/admobwrapper/AppAdWrapperBase.h"

#include <string>

namespace heist {

class IAppAdInterstitial {
 public:
  virtual ~IAppAdInterstitial() = default;
  virtual eInterstitialState State() const = 0;
  virtual bool Init() = 0;
  // The events pointer carries no ownership; the caller keeps the object alive.
  virtual bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder,
                    AppAdInterstitialEvents* events) = 0;
  virtual bool ReLoad() = 0;
  virtual bool Show() = 0;
  virtual void Update() = 0;
  virtual void Dispose() = 0;
};

}  // namespace heist
