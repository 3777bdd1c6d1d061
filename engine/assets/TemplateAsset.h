#pragma once
// A prefab file as a detached object tree. The tree lives outside every
// scene and is never updated; game code places copies of it with
// engine.Instantiate(*asset->gameObject(), parent).
#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

#include <memory>

namespace heist {

class TemplateAsset : public Asset {
 public:
  GameObject* gameObject() const { return root.get(); }

  std::unique_ptr<GameObject> root;
};

}  // namespace heist
