#pragma once
// The game's single entry for full-screen ads. A show call raises the
// screens' input lock, asks the ad manager, and the outcome is left in
// `flg_rewaded`; the game's continuation runs once, from the frame loop
// (UpdateAndCheck), never inside an ad callback. A failed ad sends the
// game to the scene "ErrorScene", as the maker's flow has it.
#include "game/admobwrapper/AdResultEvents.h"
#include "game/admobwrapper/AdType.h"

#include <functional>
#include <memory>

namespace heist {

class AppAdManagerV2;
class Engine;

class UIAdIF {
 public:
  enum class STATE { NONE = 0, RUNNING = 1, FINISH = 2 };
  enum class SHOW_RESULT { FAIL = 0, REWORDED = 1, SKIP = 2 };
  static constexpr const char* kErrorScene = "ErrorScene";

  static inline STATE state = STATE::NONE;
  static inline AppAdManagerV2* appAdManager = nullptr;
  static inline std::function<void()> finish_callback = [] {};
  static inline bool flg_rewaded = false;
  static inline AD_TYPE current_ad_type = AD_TYPE::Interstitial;
  // The engine whose scene the error scene replaces; the start-up sets it
  // with the manager (a manager's own engine wins).
  static inline Engine* engine = nullptr;
  // Stands in for the system screen's lock when set; empty, the lock is
  // SystemUI::SetLlock's counter.
  static inline std::function<void(bool)> set_lock;

  static void ShowInterstitial(std::function<void()> callback);
  static void ShowRewarded(std::function<void()> callback);
  static void UpdateAndCheck();
  static void _ShowCallback(SHOW_RESULT result);
  static void DmyFunc() {}
  // Back to the initial state (tests, and a new run). The system screen's
  // lock is that screen's to reset.
  static void Reset();

 private:
  static void SetLock(bool b);
  static Engine* EngineForScene();
};

}  // namespace heist
