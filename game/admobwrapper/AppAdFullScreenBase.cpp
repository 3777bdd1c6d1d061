/*
 * Runs the load cycle that the full-screen formats share. Load stores the unit, builder and
 * events, ReLoad repeats the request with them, and LoadFailed chooses between another try and the
 * final failure. The derived LoadStep must raise loadCount on each try, or the retry limit here is
 * never reached.
 */
#include "game/admobwrapper/AppAdFullScreenBase.h"

#include "engine/core/Log.h"
#include "game/admobwrapper/IAppAdInterstitial.h"
#include "game/admobwrapper/IAppAdReward.h"

#include <utility>

namespace heist {

template <class I, class S, class E>
AppAdFullScreenBase<I, S, E>::AppAdFullScreenBase(Engine& engine, int loadRetryMax)
    : AppAdWrapperBase(engine), LoadRetryMax(loadRetryMax) {}

template <class I, class S, class E>
bool AppAdFullScreenBase<I, S, E>::Init() {
  if (state_ != S::None) return false;
  state_ = S::Inited;
  return true;
}

template <class I, class S, class E>
bool AppAdFullScreenBase<I, S, E>::Load(const std::string& unit, AdRequestBuilderFunc builder, E* ev) {
  // Read once, so the comparisons below judge the same value even if an SDK callback changes the
  // state meanwhile.
  S s = state_;
  if (s == S::None || s == S::Loading || s == S::Dispose) return false;
  loadCount = 0;
  adUnitId = unit;
  adRequestBuilderFunc = std::move(builder);
  events = ev;
  LoadStep();
  return true;
}

template <class I, class S, class E>
bool AppAdFullScreenBase<I, S, E>::ReLoad() {
  S s = state_;
  // Inited is refused as well, since no unit or builder has been stored before the first Load.
  if (s == S::None || s == S::Inited || s == S::Loading || s == S::Dispose) return false;
  loadCount = 0;
  LoadStep();
  return true;
}

template <class I, class S, class E>
void AppAdFullScreenBase<I, S, E>::LoadFailed(const std::string& message) {
  Log::Info("HandleFailedToReceiveAd event received with message: {}", message);
  if (loadCount < LoadRetryMax) {
    LoadStep();
    return;
  }
  DropAd();
  state_ = S::LoadError;
  if (events) events->OnLoadFailed.Invoke(message);
}

template class AppAdFullScreenBase<IAppAdInterstitial, eInterstitialState, AppAdInterstitialEvents>;
template class AppAdFullScreenBase<IAppAdReward, eRewardState, AppAdRewardEvents>;

}  // namespace heist
