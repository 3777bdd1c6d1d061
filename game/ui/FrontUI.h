#pragma once
// The in-play interface (HUD): stage number, key icon, retry and reset
// buttons, the on-screen input area and the publisher menu button, all under
// the first child named "HUD".
#include "game/ui/SimpleUIBase.h"

#include <functional>

namespace heist {

class FrontUI : public ComponentOf<FrontUI, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "FrontUI";

  GameObject* hud = nullptr;
  GameObject* hud_input = nullptr;
  GameObject* hud_reset = nullptr;
  // Whether the publisher menu button may be shown (a remote setting).
  static bool EnableNUVMenu;
  std::function<void(int)> callback_Reset = [](int) {};

  void Init() override;
  void Step() override;

  void VisibleHUD(bool b);
  void VisibleHUDInput(bool b);
  void VisibleNUVMenuButton(bool b);
  void InitKeyIcon();
  void OnGetKeyIcon();
  void OnUseKeyIcon();
  void VisibleStage(bool b);
  void SetReset(bool b, std::function<void(int)> _callback);
  void OnButton_Reset();
  void OnButton_Retry();
  void OnButton_NUVMenu();

 private:
  void SetKeyIcon(bool get, bool use);
  GameObject* menu_button_ = nullptr;
};

}  // namespace heist
