/*
 * Runs one full-screen ad at a time through shared static state. A show call stores the
 * continuation and sets RUNNING, the ad's listeners report to _ShowCallback, and UpdateAndCheck
 * later runs the continuation once the state is FINISH.
 */
#include "game/admobwrapper/UIAdIF.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/admobwrapper/AppAdManagerV2.h"
#include "game/ui/SystemUI.h"

namespace heist {

void UIAdIF::SetLock(bool b) {
  if (set_lock)
    set_lock(b);
  else
    SystemUI::SetLlock(b);
}

Engine* UIAdIF::EngineForScene() { return appAdManager ? &appAdManager->engine() : engine; }

void UIAdIF::ShowInterstitial(std::function<void()> callback) {
  // Set before the request, so that a result arriving during the request is not overwritten.
  state = STATE::RUNNING;
  finish_callback = std::move(callback);
  flg_rewaded = false;
  if (appAdManager) {
    SetLock(true);
    auto record = std::make_shared<InterstitialResultEvents>();
    record->OnFail.AddListener([] { _ShowCallback(SHOW_RESULT::FAIL); });
    record->OnRewarded.AddListener([] { _ShowCallback(SHOW_RESULT::REWORDED); });
    if (appAdManager->Async_RequestInterstitial(record)) return;
  }
  _ShowCallback(SHOW_RESULT::FAIL);
}

void UIAdIF::ShowRewarded(std::function<void()> callback) {
  state = STATE::RUNNING;
  finish_callback = std::move(callback);
  flg_rewaded = false;
  if (appAdManager) {
    SetLock(true);
    auto record = std::make_shared<RewardResultEvents>();
    record->OnFail.AddListener([] { _ShowCallback(SHOW_RESULT::FAIL); });
    record->OnRewarded.AddListener([] { _ShowCallback(SHOW_RESULT::REWORDED); });
    record->OnSkipped.AddListener([] { _ShowCallback(SHOW_RESULT::SKIP); });
    if (appAdManager->Async_RequestReward(record)) return;
  }
  _ShowCallback(SHOW_RESULT::FAIL);
}

void UIAdIF::_ShowCallback(SHOW_RESULT result) {
  if (result == SHOW_RESULT::FAIL) {
    Engine* e = EngineForScene();
    Log::Error("UIAdIF: the ad failed; loading the scene '{}'", kErrorScene);
    if (e) e->scenes().LoadScene(kErrorScene);
    return;
  }
  flg_rewaded = result == SHOW_RESULT::REWORDED;
  // Rewarded and skipped both release the lock and finish; flg_rewaded alone tells them apart.
  SetLock(false);
  state = STATE::FINISH;
}

void UIAdIF::UpdateAndCheck() {
  // Without a manager no ad result can arrive, so a running request is ended here.
  if (state == STATE::RUNNING && !appAdManager) state = STATE::FINISH;
  if (state != STATE::FINISH) return;
  // State and callback are cleared before the call, because the continuation may show another ad;
  // clearing them afterwards would wipe that new request.
  state = STATE::NONE;
  std::function<void()> taken = std::move(finish_callback);
  finish_callback = &UIAdIF::DmyFunc;
  if (taken) taken();
}

void UIAdIF::Reset() {
  state = STATE::NONE;
  appAdManager = nullptr;
  finish_callback = &UIAdIF::DmyFunc;
  flg_rewaded = false;
  current_ad_type = AD_TYPE::Interstitial;
  engine = nullptr;
  set_lock = nullptr;
}

}  // namespace heist
