#pragma once
// The review dialog's answer: its yes and no buttons call OnClick with true
// or false. The buttons are found by child path in Awake, so every copy of
// the dialog wires its own.
//
// Prefab fields: "yes_button", "no_button" (child paths to a Button).
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace heist {

class AppReviewUI : public ComponentOf<AppReviewUI> {
 public:
  static constexpr const char* kTypeName = "AppReviewUI";

  std::function<void(bool)> OnClick;
  std::string yesButton = "Panel/Button_Yes";
  std::string noButton = "Panel/Button_No";

  static const FieldList& Fields();
  void Awake() override;

  void OnClick_Yes() { Answer(true); }
  void OnClick_No() { Answer(false); }

 private:
  void Answer(bool yes);
};

}  // namespace heist
