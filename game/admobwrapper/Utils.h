#pragma once
// Pixels per device-independent unit for placing the rectangle ad.
namespace heist {

class Engine;

class Utils {
 public:
  // In the editor: screen height / 1080; on a device: the SDK's device
  // scale times native height over screen height.
  static float GetDeviceScale(Engine& engine);
};

}  // namespace heist
