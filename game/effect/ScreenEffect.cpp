#include "game/effect/ScreenEffect.h"

#include "engine/core/GameObject.h"

namespace heist {

void ScreenEffect::DisableAll() {
  SetEnableCamera(false);
  SetEnablePaper(false);
}

void ScreenEffect::SetEnable(bool b_enable, std::string_view target_name) {
  GameObject* self = gameObject();
  // Children first: turning this object itself off must not stop the walk.
  for (const auto& child : self->transform().children())
    if (child->name() == target_name) child->SetActive(b_enable);
  if (self->name() == target_name) self->SetActive(b_enable);
}

}  // namespace heist
