/*
 * Shows and hides the reset confirmation and keeps the callback that its yes and no buttons
 * answer. An answer does not hide the popup by itself; the callback or another caller does that
 * through ResetPopup or CloseAll.
 */
#include "game/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace heist {

void Popup::Init() {
  Setup(10);
  AddButtonCallback("ButtonResetPopupYes", [this] { OnButtonResetPopupYes(); });
  AddButtonCallback("ButtonResetPopupNo", [this] { OnButtonResetPopupNo(); });
  Transform* t = transform()->Find("Canvas/ResetPopup");
  reset_popup_ = t ? &t->gameObject() : nullptr;
  if (!reset_popup_) Log::Error("Popup: no \"Canvas/ResetPopup\" under '{}'", gameObject()->name());
}

// Opening and closing both replace the callback, so an answer goes to the latest caller.
void Popup::ResetPopup(bool b, std::function<void(int)> _callback) {
  // A late press on a closed popup then reaches a harmless callback.
  ResetPopup_callback = _callback ? std::move(_callback) : [](int) {};
  if (reset_popup_) reset_popup_->SetActive(b);
}

// A popup object that was not found counts as closed.
bool Popup::IsResetPopupOpen() const { return reset_popup_ && reset_popup_->activeSelf(); }

}  // namespace heist
