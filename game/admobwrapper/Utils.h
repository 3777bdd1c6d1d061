#pragma once
// Small helpers of the ad wrapper: pixels per device-independent unit for
// placing the rectangle ad, and the one rule for a blank id.
#include <optional>
#include <string>

namespace heist {

class Engine;

class Utils {
 public:
  // In the editor: screen height / 1080; on a device: the SDK's device
  // scale times native height over screen height.
  static float GetDeviceScale(Engine& engine);
  // No id, or only white space: nothing an ad network could use.
  static bool IsBlank(const std::optional<std::string>& id);
};

}  // namespace heist
