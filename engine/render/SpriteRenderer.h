#pragma once
// A flat mark lying on the object's X-Z plane (footprints, shadows), facing
// +Y, always alpha-blended and unlit. Prefab fields: "color", "texture",
// "size" [w, h] (w along X, h along Z), "sorting".
#include "engine/core/Component.h"
#include "engine/image/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace heist {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";

  glm::vec4 color{1.0f};
  std::string texture;  // asset path without extension; "" for none
  glm::vec2 size{1.0f};
  int sorting = 0;

  void SetTexture(TexturePtr t) { runtime_texture_ = std::move(t); }
  const TexturePtr& runtimeTexture() const { return runtime_texture_; }

  static const FieldList& Fields();

 private:
  TexturePtr runtime_texture_;
};

}  // namespace heist
