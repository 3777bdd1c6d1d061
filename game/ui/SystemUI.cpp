#include "game/ui/SystemUI.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/app/KUpdater.h"

#include <algorithm>
#include <utility>

namespace heist {

float SystemUI::pre_time_scale = 0.0f;
int32_t SystemUI::lock_cnt = 0;
int32_t SystemUI::wait_cnt = 0;

std::vector<SystemUI::Entry>& SystemUI::callback_stack() {
  static std::vector<Entry> stack;
  return stack;
}

void SystemUI::PushCallback(const SystemUI* owner, Handler callback) {
  callback_stack().push_back({owner, std::move(callback)});
}

SystemUI::Handler SystemUI::PopCallback() {
  auto& stack = callback_stack();
  if (stack.empty()) return {};
  Handler fn = std::move(stack.back().fn);
  stack.pop_back();
  return fn;
}

void SystemUI::ResetShared() {
  callback_stack().clear();
  pre_time_scale = 0.0f;
  lock_cnt = 0;
  wait_cnt = 0;
}

void SystemUI::Init() {
  Setup(10);
  Transform* c = transform()->Find("Canvas");
  Transform* p = c ? c->Find("PopupBack") : nullptr;
  canvas = c ? &c->gameObject() : nullptr;
  popup_back = p ? &p->gameObject() : nullptr;
  if (!popup_back) Log::Error("SystemUI: no \"Canvas/PopupBack\" under '{}'", gameObject()->name());
  if (popup_back) popup_back->SetActive(false);
  AddButtonCallback("ButtonExitApp", [this] { OnButtonExitApp(); });
  AddButtonCallback("ButtonClosePopup", [this] { OnButtonClosePopup(); });
  PushCallback(this, [this] { OpenPopup(); });
}

void SystemUI::Step() {
  callback_stack_num = CallbackCount();
  if (wait_cnt > 0) {
    --wait_cnt;
    return;
  }
  if (lock_cnt <= 0 && engine().input().GetKey(KeyCode::Escape)) {
    ExecCallback();
    wait_cnt = kBackKeyWait;
  }
}

void SystemUI::ExecCallback() {
  if (Handler fn = PopCallback()) fn();
}

void SystemUI::SetLlock(bool b) { lock_cnt = std::max(0, lock_cnt + (b ? 1 : -1)); }

void SystemUI::OpenPopup() {
  if (!popup_back) {
    // Keep the stack's top an action, so the key keeps working once fixed.
    PushCallback(this, [this] { OpenPopup(); });
    return;
  }
  if (popup_back->activeSelf()) return;
  pre_time_scale = engine().time().timeScale;
  engine().time().timeScale = 0.0f;
  KUpdater::SetSysLock(true);
  froze_ = true;
  PushCallback(this, [this] { ClosePopup(); });
  popup_back->SetActive(true);
}

void SystemUI::ClosePopup() {
  if (popup_back) popup_back->SetActive(false);
  PushCallback(this, [this] { OpenPopup(); });
  Unfreeze();
}

void SystemUI::Unfreeze() {
  // Only what OpenPopup froze is given back: a popup shown some other way
  // must not set the game's time scale to a value saved long ago.
  if (!std::exchange(froze_, false)) return;
  KUpdater::SetSysLock(false);
  engine().time().timeScale = pre_time_scale;
}

void SystemUI::OnButtonClosePopup() {
  PopCallback();
  ClosePopup();
}

void SystemUI::OnButtonExitApp() {
  Log::Info("SystemUI: exit chosen; the application ends");
  engine().application().Quit();
}

bool SystemUI::IsPopupOpned() const { return popup_back && popup_back->activeSelf(); }

void SystemUI::OnDestroy() {
  // The stack outlives scenes; handlers of a screen that is gone would call
  // into freed memory, and a popup closed by destruction must not leave the
  // game frozen.
  Unfreeze();
  auto& stack = callback_stack();
  stack.erase(std::remove_if(stack.begin(), stack.end(), [this](const Entry& e) { return e.owner == this; }),
              stack.end());
}

}  // namespace heist
