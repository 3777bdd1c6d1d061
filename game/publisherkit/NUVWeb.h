#pragma once
// The maker's web page, opened by the system browser.
#include <string>

namespace heist {

class Engine;

class NUVWeb {
 public:
  // False (with the engine's log line) when it is no http or https link.
  static bool OpenNUVWenOnBrowser(Engine& engine, const std::string& url);
};

}  // namespace heist
