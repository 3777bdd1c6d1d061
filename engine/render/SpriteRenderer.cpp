#include "engine/render/SpriteRenderer.h"

namespace heist {

const FieldList& SpriteRenderer::Fields() {
  static const FieldList fields("color", &SpriteRenderer::color, "texture", &SpriteRenderer::texture, "size",
                                &SpriteRenderer::size, "sorting", &SpriteRenderer::sorting,
                                &SpriteRenderer::runtime_texture_);
  return fields;
}

}  // namespace heist
