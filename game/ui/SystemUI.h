#pragma once
// The platform back key. The first press opens an exit confirmation that
// freezes the game (time scale 0 and the game-step lock raised); the next
// press, or its close button, closes it and restores both. The back-key
// handlers form a process-wide stack whose top is always the one action the
// next press takes. This screen keeps working while the others are locked.
#include "game/ui/SimpleUIBase.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace heist {

class SystemUI : public ComponentOf<SystemUI, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "SystemUI";
  using Handler = std::function<void()>;

  // Frames the back key is ignored after it acted.
  static constexpr int32_t kBackKeyWait = 15;

  static float pre_time_scale;
  static int32_t lock_cnt;
  static int32_t wait_cnt;
  GameObject* canvas = nullptr;
  GameObject* popup_back = nullptr;
  int32_t callback_stack_num = 0;

  void Init() override;
  void Step() override;
  bool IsLock() override { return false; }

  static void PushCallback(Handler callback) { PushCallback(nullptr, std::move(callback)); }
  // The last handler, removed; empty when there is none.
  static Handler PopCallback();
  static int32_t CallbackCount() { return static_cast<int32_t>(callback_stack().size()); }
  void ExecCallback();
  static void SetLlock(bool b);
  void OpenPopup();
  void ClosePopup();
  void OnButtonClosePopup();
  void OnButtonExitApp();
  bool IsPopupOpned() const;

  // Tests: empties the stack and the counters.
  static void ResetShared();

  void OnDestroy() override;

 private:
  struct Entry {
    const SystemUI* owner;
    Handler fn;
  };
  static std::vector<Entry>& callback_stack();
  void Unfreeze();
  bool froze_ = false;  // this screen's OpenPopup holds the time scale and the step lock
  static void PushCallback(const SystemUI* owner, Handler callback);
};

}  // namespace heist
