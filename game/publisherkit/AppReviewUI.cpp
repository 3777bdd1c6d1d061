/*
 * Connects two buttons to one answer callback. A click goes through Answer to OnClick, which is
 * read at that moment, so the owner can set it after Awake and change it for each question.
 */
#include "game/publisherkit/AppReviewUI.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace heist {

const FieldList& AppReviewUI::Fields() {
  static const FieldList fields("yes_button", &AppReviewUI::yesButton, "no_button", &AppReviewUI::noButton);
  return fields;
}

void AppReviewUI::Awake() {
  Button* yes = FindComponent<Button>(yesButton);
  Button* no = FindComponent<Button>(noButton);
  if (yes) yes->AddListener([this] { OnClick_Yes(); });
  if (no) no->AddListener([this] { OnClick_No(); });
  // One missing button leaves the other working. When both are missing, only the yes path is
  // logged.
  if (!yes || !no)
    Log::Error("review dialog '{}': no button at '{}'", gameObject()->name(), !yes ? yesButton : noButton);
}

void AppReviewUI::Answer(bool yes) {
  // The handler may clear OnClick while it runs; call a copy.
  if (auto handler = OnClick) handler(yes);
}

}  // namespace heist
