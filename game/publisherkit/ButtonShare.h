#pragma once
// The share button: shares the configured text and link with a picture of the
// current screen.
#include "game/publisherkit/ClickPermitButton.h"

namespace heist {

class ButtonShare : public ComponentOf<ButtonShare, ClickPermitButton> {
 public:
  static constexpr const char* kTypeName = "ButtonShare";
  static inline Permit DefaultClickPermit;

 protected:
  const Permit& DefaultPermit() const override { return DefaultClickPermit; }
  void Act() override;
};

}  // namespace heist
