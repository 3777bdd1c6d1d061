#include "game/map/LergeFloor.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace heist {

void LergeFloor::SetScale(float scale_x, float scale_z) {
  if (transform()->childCount() == 0) return;
  Transform* scaled = transform()->GetChild(0);
  scaled->SetLocalScale(glm::vec3(scale_x, 1.0f, scale_z));
  if (scaled->childCount() == 0) return;
  // Each instance owns its renderer, so changing its tiling touches no other floor.
  if (auto* renderer = scaled->GetChild(0)->gameObject().GetComponent<MeshRenderer>())
    renderer->tiling = glm::vec2(scale_x * 0.5f, scale_z * 0.5f);
}

}  // namespace heist
