#pragma once
// A rectangle showing a texture made at run time, such as a downloaded PNG.
// Without a texture it draws its plain colour, as common engines do.
//
// Prefab fields (besides "color" and "raycast_target"): "uv_rect"
// ([x, y, w, h] of the texture, [0, 0, 1, 1]).
#include "engine/image/Texture.h"
#include "engine/ui/Graphic.h"

#include <glm/vec4.hpp>

namespace heist {

class RawImage : public ComponentOf<RawImage, Graphic> {
 public:
  static constexpr const char* kTypeName = "RawImage";

  TexturePtr texture;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void AppendDrawItems(const UiElement& element, std::vector<UiDrawItem>& out) override;
  static const FieldList& Fields();
};

}  // namespace heist
