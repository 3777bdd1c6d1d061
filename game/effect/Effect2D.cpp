/*
 * Keeps an index of the direct children by name, built on waking; StartEffect walks that index, so
 * a child added or renamed afterwards is not matched by its new name.
 */
#include "game/effect/Effect2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace heist {

void Effect2D::Awake() {
  effects.clear();
  for (const auto& child : transform()->children()) {
    Transform* t = &child->transform();
    if (!effects.emplace(child->name(), t).second)
      Log::Warning("Effect2D: '{}' has two children named '{}'; only the first is switched", gameObject()->name(),
                   child->name());
  }
}

void Effect2D::StartEffect(std::string_view effect_name) {
  for (auto& [name, t] : effects) t->gameObject().SetActive(name == effect_name);
}

}  // namespace heist
