#pragma once
// The messenger's friend link, opened by the system (browser or the app
// that handles it).
#include <string>

namespace heist {

class Engine;

class Line {
 public:
  // False (with the engine's log line) when it is no http or https link.
  static bool AddFriendOnBrowser(Engine& engine, const std::string& url);
};

}  // namespace heist
