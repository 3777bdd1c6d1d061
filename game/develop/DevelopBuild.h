#pragma once
// Whether this run is a developer build (`heist --develop`), and the
// lookups the developer screens need for objects that may be switched off:
// the engine's own search finds active objects only, while the developer
// top and the debug menu show and hide each other and the application root.
#include <string_view>

namespace heist {

class Engine;
class GameObject;

class DevelopBuild {
 public:
  // The launch option that `--develop` sets.
  static constexpr const char* kLaunchOption = "develop";

  static bool IsOn(const Engine& engine);
  // The first object of that name, active or not, in scene order and then
  // hierarchy pre-order, or none.
  static GameObject* FindAny(Engine& engine, std::string_view name);
};

}  // namespace heist
