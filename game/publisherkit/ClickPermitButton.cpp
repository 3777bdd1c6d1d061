#include "game/publisherkit/ClickPermitButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace heist {

void ClickPermitButton::Awake() {
  if (auto* b = GetComponent<Button>()) b->AddListener([this] { OnClick(); });
  else Log::Error("link button '{}': no Button on the object", gameObject()->name());
}

void ClickPermitButton::OnClick() {
  // Copies: a permission function may replace itself while it runs.
  const Permit permit = ClickPermit ? ClickPermit : DefaultPermit();
  if (permit && !permit(this)) return;
  Act();
}

}  // namespace heist
