/*
 * Loads a rewarded ad, shows it and reports one outcome to the event object. The SDK's callbacks
 * only change atomic state and flags on their own thread; events are invoked through Queue on the
 * main thread. After a close, Update counts frames and ResultStep then picks rewarded or skipped.
 */
#include "game/admobwrapper/AppAdRewardV2.h"

#include "engine/core/Log.h"

namespace heist {

AppAdRewardV2::AppAdRewardV2(Engine& engine, int loadRetryMax, int waitMax)
    : AppAdFullScreenBase(engine, loadRetryMax), WaitMax(waitMax) {}

AppAdRewardV2::~AppAdRewardV2() { rewardedAd.reset(); }

std::optional<ads::Reward> AppAdRewardV2::CurrentReward() const {
  if (!rewardedAd) return std::nullopt;
  return rewardedAd->GetRewardItem();
}

void AppAdRewardV2::LoadStep() {
  loadCount += 1;
  state_ = eRewardState::Loading;
  // Frees the old ad before its successor is built; the assignment alone would have both alive for
  // a moment.
  rewardedAd.reset();
  rewardedAd = std::make_unique<ads::RewardedAd>(engine_, adUnitId);
  ads::RewardedAd& ad = *rewardedAd;
  // These six run on the SDK's thread.
  ad.OnAdLoaded = [this] {
    Queue([] { Log::Info("HandleAdLoaded event received"); });
    if (state_ != eRewardState::Loading) return;
    // The time is stamped before the state turns Ready; otherwise Update could see a Ready ad with
    // the previous load's time and take it for expired.
    MarkLoaded();
    state_ = eRewardState::Ready;
    Queue([this] {
      if (events) events->OnLoaded.Invoke();
    });
  };
  ad.OnAdFailedToLoad = [this](const ads::AdError& e) {
    // Copied because the queued work runs after this callback has returned, when the error object
    // may be gone.
    std::string message = e.message;
    Queue([this, message] { LoadFailed(message); });
  };
  ad.OnAdFullScreenContentOpened = [] {};
  ad.OnAdFullScreenContentFailed = [this](const ads::AdError& e) {
    eRewardState expected = eRewardState::Showing;
    // Only the change from Showing to ShowError reports a failure, so a repeated or late callback
    // is ignored. Clearing the wait below keeps Update from adding a skipped result to it.
    if (!state_.compare_exchange_strong(expected, eRewardState::ShowError)) return;
    WaitingResult = false;
    WaitCount = 0;
    std::string message = e.message;
    Queue([this, message] {
      if (events) events->OnShowFailed.Invoke(message);
    });
  };
  ad.OnUserEarnedReward = [this](const ads::Reward&) {
    if (state_ == eRewardState::Showing) isResultRewarded = true;
  };
  ad.OnAdFullScreenContentClosed = [this] {
    if (state_ == eRewardState::Showing) WaitingResult = true;
  };
  ad.LoadAd(BuildRequest(adRequestBuilderFunc));
}

bool AppAdRewardV2::Show() {
  if (state_ != eRewardState::Ready || IsExpired() || !rewardedAd) return false;
  // State and flags are set before the SDK call, because its callbacks come on another thread and
  // test for Showing.
  state_ = eRewardState::Showing;
  isResultRewarded = false;
  WaitingResult = false;
  rewardedAd->Show();
  return true;
}

void AppAdRewardV2::Update() {
  if (WaitingResult) {
    WaitCount += 1;
    // With WaitMax at 60, the 61st Update after the close gets here with a count of 61 and decides
    // the result.
    if (WaitCount > WaitMax) ResultStep();
    return;
  }
  if (state_ == eRewardState::Ready && IsExpired()) {
    // Replacing an expired ad starts a new series of attempts, so earlier tries do not use up its
    // retries.
    loadCount = 0;
    LoadStep();
  }
}

void AppAdRewardV2::ResultStep() {
  WaitingResult = false;
  WaitCount = 0;
  // Takes the flag and clears it in one step, and the queued work uses this copy, so a later Show
  // that resets the flag cannot alter the result.
  bool rewarded = isResultRewarded.exchange(false);
  Queue([this, rewarded] {
    if (!events) return;
    if (rewarded)
      events->OnRewarded.Invoke();
    else
      events->OnSkipped.Invoke();
  });
}

void AppAdRewardV2::Dispose() {
  if (!rewardedAd) return;
  rewardedAd.reset();
  state_ = eRewardState::Dispose;
}

}  // namespace heist
