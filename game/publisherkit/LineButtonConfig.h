#pragma once
// Where the messenger friend button leads; start-up replaces the built-in
// value (none) with the remote setting line_add_friend_url.
#include <string>

namespace heist {

struct LineButtonConfig {
  static inline std::string AddFriendURL = "";
};

}  // namespace heist
