#pragma once
// Registry of the well-known persistent objects ("SystemCore",
// "NUVBanner") by scene-object name, filled as each wakes.
#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>

namespace heist {

class GlobalObject : public ComponentOf<GlobalObject> {
 public:
  static constexpr const char* kTypeName = "GlobalObject";

  static GlobalObject* GetInstance(std::string_view name);

  void Awake() override;
  void OnDestroy() override;

 private:
  static std::map<std::string, GlobalObject*, std::less<>>& instanceMap();
  std::string registered_name_;
};

}  // namespace heist
