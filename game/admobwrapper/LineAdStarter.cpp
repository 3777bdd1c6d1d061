#include "game/admobwrapper/LineAdStarter.h"

#include <algorithm>
#include <cctype>

namespace heist {

bool LineAdStarter::Start(const std::optional<std::string>& lineAppId, bool, GameObject*) {
  if (!lineAppId) return true;
  return std::all_of(lineAppId->begin(), lineAppId->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace heist
