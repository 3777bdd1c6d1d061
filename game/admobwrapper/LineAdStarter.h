#pragma once
// The LINE ads starter. The LINE ads SDK is not part of this build: the
// starter makes no SDK call and reports success only when there is nothing
// to start (no app id).
#include <optional>
#include <string>

namespace heist {

class GameObject;

class LineAdStarter {
 public:
  static bool Start(const std::optional<std::string>& lineAppId, bool isRelease, GameObject* owner);
};

}  // namespace heist
