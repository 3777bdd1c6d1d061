/*
 * Answers from the app id alone: blank gives true, and the other two arguments are ignored.
 */
#include "game/admobwrapper/LineAdStarter.h"

#include "game/admobwrapper/Utils.h"

namespace heist {

bool LineAdStarter::Start(const std::optional<std::string>& lineAppId, bool, GameObject*) {
  return Utils::IsBlank(lineAppId);
}

}  // namespace heist
