#pragma once
// The maker's web page button: opens the app list of the device language.
#include "game/publisherkit/ClickPermitButton.h"

namespace heist {

class ButtonNUVWeb : public ComponentOf<ButtonNUVWeb, ClickPermitButton> {
 public:
  static constexpr const char* kTypeName = "ButtonNUVWeb";
  static inline Permit DefaultClickPermit;

 protected:
  const Permit& DefaultPermit() const override { return DefaultClickPermit; }
  void Act() override;
};

}  // namespace heist
