#include "engine/render/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"

namespace heist {

HEIST_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::LoadFields(JsonFields& f) {
  f.Field("color", color);
  f.Field("texture", texture);
  f.Field("size", size);
  f.Field("sorting", sorting);
}

}  // namespace heist
