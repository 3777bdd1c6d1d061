#pragma once
// Hands a text, a link and a local PNG file to the system share sheet; any
// of them may be empty.
#include <string>

namespace heist {

class Engine;

class Share {
 public:
  // Whether the sheet opened.
  static bool Exec(Engine& engine, const std::string& text, const std::string& url, const std::string& textureUrl);
};

}  // namespace heist
