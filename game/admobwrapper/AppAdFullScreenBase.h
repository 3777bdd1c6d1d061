#pragma once
// What the interstitial and the rewarded video share: the state, the load
// of one unit with up to `LoadRetryMax` tries, the reload of the same unit,
// and the expiry of a loaded ad after 57 minutes. Each format makes its own
// SDK ad for a try (LoadStep) and drops it when the last try has failed
// (DropAd).
#include "game/admobwrapper/AppAdWrapperBase.h"

#include <atomic>
#include <string>

namespace heist {

template <class Interface, class StateT, class EventsT>
class AppAdFullScreenBase : public Interface, public AppAdWrapperBase {
 public:
  static constexpr double kExpireSeconds = 3420.0;

  StateT State() const override { return state_; }
  bool Init() override;
  bool Load(const std::string& adUnitId, AdRequestBuilderFunc adRequestBuilder, EventsT* events) override;
  bool ReLoad() override;
  bool IsExpired() const { return OlderThan(kExpireSeconds); }

  int LoadRetryMax = 3;
  int loadCount = 0;
  std::string adUnitId;
  AdRequestBuilderFunc adRequestBuilderFunc;
  EventsT* events = nullptr;

 protected:
  AppAdFullScreenBase(Engine& engine, int loadRetryMax);

  virtual void LoadStep() = 0;
  virtual void DropAd() = 0;
  // On the main thread, after a try failed: the next try, or the failure
  // reported once the tries are used up.
  void LoadFailed(const std::string& message);

  std::atomic<StateT> state_{StateT::None};
};

}  // namespace heist
