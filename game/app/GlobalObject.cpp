/*
 * Keeps a process-wide table from scene-object name to component, so that code in one scene can
 * reach an object without holding a pointer to it.
 */
#include "game/app/GlobalObject.h"

#include "engine/core/Log.h"

namespace heist {

// A function-local static is built on first use, so no caller can reach the map before it exists.
std::map<std::string, GlobalObject*, std::less<>>& GlobalObject::instanceMap() {
  static std::map<std::string, GlobalObject*, std::less<>> map;
  return map;
}

GlobalObject* GlobalObject::GetInstance(std::string_view name) {
  auto it = instanceMap().find(name);
  return it == instanceMap().end() ? nullptr : it->second;
}

void GlobalObject::Awake() {
  registered_name_ = gameObject()->name();
  auto [it, fresh] = instanceMap().emplace(registered_name_, this);
  if (!fresh) {
    Log::Error("GlobalObject: name '{}' is already registered; keeping the first", registered_name_);
    // An empty name marks this instance as unregistered, so its OnDestroy returns early.
    registered_name_.clear();
  }
}

void GlobalObject::OnDestroy() {
  // Leave no dangling entry behind once the object is gone.
  if (registered_name_.empty()) return;
  auto it = instanceMap().find(registered_name_);
  if (it != instanceMap().end() && it->second == this) instanceMap().erase(it);
}

}  // namespace heist
