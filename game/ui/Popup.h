#pragma once
// The reset-progress confirmation: "ResetPopup" under the child "Canvas",
// with a yes and a no button that report 1 or 0 to whoever opened it.
#include "game/ui/SimpleUIBase.h"

#include <functional>

namespace heist {

class Popup : public ComponentOf<Popup, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "Popup";

  std::function<void(int)> ResetPopup_callback = [](int) {};

  void Init() override;
  void ResetPopup(bool b, std::function<void(int)> _callback);
  void CloseAll() { ResetPopup(false, nullptr); }
  // The callback may close the popup, which replaces it while it runs:
  // a copy is called.
  void OnButtonResetPopupYes() { Answer(1); }
  void OnButtonResetPopupNo() { Answer(0); }
  bool IsResetPopupOpen() const;

 private:
  void Answer(int n) {
    auto callback = ResetPopup_callback;
    callback(n);
  }
  GameObject* reset_popup_ = nullptr;
};

}  // namespace heist
