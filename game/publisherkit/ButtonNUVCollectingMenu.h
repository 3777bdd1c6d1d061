#pragma once
// The button that opens the publisher menu; the menu hides itself (in its late
// step) when it is closed.
#include "game/publisherkit/ClickPermitButton.h"

namespace heist {

class ButtonNUVCollectingMenu : public ComponentOf<ButtonNUVCollectingMenu, ClickPermitButton> {
 public:
  static constexpr const char* kTypeName = "ButtonNUVCollectingMenu";
  static inline Permit DefaultClickPermit;

 protected:
  const Permit& DefaultPermit() const override { return DefaultClickPermit; }
  void Act() override;
};

}  // namespace heist
