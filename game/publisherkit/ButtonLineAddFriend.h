#pragma once
// The messenger friend button: opens its own link, or the configured one when
// its own is blank.
//
// Prefab fields: "add_friend_url".
#include "game/publisherkit/ClickPermitButton.h"

#include <string>

namespace heist {

class ButtonLineAddFriend : public ComponentOf<ButtonLineAddFriend, ClickPermitButton> {
 public:
  static constexpr const char* kTypeName = "ButtonLineAddFriend";
  static inline Permit DefaultClickPermit;

  std::string AddFriendURL;

  static const FieldList& Fields();

 protected:
  const Permit& DefaultPermit() const override { return DefaultClickPermit; }
  void Act() override;
};

}  // namespace heist
