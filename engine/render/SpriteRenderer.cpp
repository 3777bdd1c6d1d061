#include "engine/render/SpriteRenderer.h"

namespace heist {

// A clone shows the same run-time texture as its template.
const FieldList& SpriteRenderer::Fields() {
  static const FieldList fields("color", &SpriteRenderer::color, "texture", &SpriteRenderer::texture, "size",
                                &SpriteRenderer::size, "sorting", &SpriteRenderer::sorting,
                                &SpriteRenderer::runtime_texture_);
  return fields;
}

}  // namespace heist
