#pragma once
// Base of the publisher kit's link buttons: a press on the engine Button of
// the same object asks a permission function first (the button's own, else
// its kind's class-wide default; with neither the action is allowed) and
// acts only when it answers true.
#include "engine/core/Component.h"

#include <functional>

namespace heist {

class ClickPermitButton : public Component {
 public:
  // Answers whether the press on `button` may act.
  using Permit = std::function<bool(ClickPermitButton* button)>;

  Permit ClickPermit;

  void Awake() override;
  // The press: acts when permitted.
  void OnClick();

 protected:
  // The kind's class-wide default, consulted when ClickPermit is unset.
  virtual const Permit& DefaultPermit() const = 0;
  virtual void Act() = 0;
};

}  // namespace heist
