#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace heist {

TexturePtr Image::ResolvedTexture() {
  if (texture || texturePath.empty()) return texture;
  if (loaded_path_ != texturePath) {
    // The library logs a bad or missing path once; headless there is none.
    Renderer* r = engine().Service<Renderer>();
    if (!r) return nullptr;
    loaded_ = r->textures().Get(texturePath);
    loaded_path_ = texturePath;
  }
  return loaded_;
}

void Image::AppendDrawItems(const UiElement& e, std::vector<UiDrawItem>& out) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Quad;
  item.min = e.screen.min;
  item.max = e.screen.max;
  item.color = DrawColor(e.alpha);
  item.corner_radius = cornerRadius * e.pixelScale;
  item.texture = ResolvedTexture();
  out.push_back(std::move(item));
}

// A clone shows the same run-time texture; the one resolved from the path is
// looked up again.
const FieldList& Image::Fields() {
  static const FieldList fields(Graphic::Fields(), "corner_radius", &Image::cornerRadius, "texture",
                                &Image::texturePath, &Image::texture);
  return fields;
}

}  // namespace heist
