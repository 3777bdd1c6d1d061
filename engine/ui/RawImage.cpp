#include "engine/ui/RawImage.h"

namespace heist {

void RawImage::AppendDrawItems(const UiElement& e, std::vector<UiDrawItem>& out) {
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Quad;
  item.min = e.screen.min;
  item.max = e.screen.max;
  item.color = DrawColor(e.alpha);
  item.texture = texture;
  item.uv = {uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  out.push_back(std::move(item));
}

// A clone shows the same run-time texture as its template.
const FieldList& RawImage::Fields() {
  static const FieldList fields(Graphic::Fields(), "uv_rect", &RawImage::uvRect, &RawImage::texture);
  return fields;
}

}  // namespace heist
