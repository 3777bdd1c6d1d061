/*
 * A permitted press ends in Act, which picks the button's own link or the shared configured one
 * and hands it to Line.
 */
#include "game/publisherkit/ButtonLineAddFriend.h"

#include "engine/core/Engine.h"
#include "game/publisherkit/Line.h"
#include "game/publisherkit/LineButtonConfig.h"

#include <algorithm>
#include <cctype>

namespace heist {

const FieldList& ButtonLineAddFriend::Fields() {
  static const FieldList fields("add_friend_url", &ButtonLineAddFriend::AddFriendURL);
  return fields;
}

void ButtonLineAddFriend::Act() {
  // An empty link counts as blank too. The cast matters: a negative char passed to isspace is
  // undefined behaviour.
  const bool blank = std::all_of(AddFriendURL.begin(), AddFriendURL.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  Line::AddFriendOnBrowser(engine(), blank ? LineButtonConfig::AddFriendURL : AddFriendURL);
}

}  // namespace heist
