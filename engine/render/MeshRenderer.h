#pragma once
// Draws one built-in primitive with a flat colour, an optional texture and
// simple directional lighting. Prefab fields: "mesh", "color", "texture",
// "tiling", "lit", "blend", "sorting", "sector_angle", "sector_radius".
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/image/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace heist {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  static constexpr const char* kTypeName = "MeshRenderer";

  std::string mesh = "box";
  glm::vec4 color{1.0f};
  std::string texture;  // asset path without extension; "" for none
  glm::vec2 tiling{1.0f};
  bool lit = true;
  bool blend = false;  // alpha-blended, drawn after every opaque object
  int sorting = 0;     // among blended: higher draws later
  float sector_angle = 90.0f;  // degrees, "sector" only
  float sector_radius = 1.0f;

  // A texture made at run time; wins over the `texture` path.
  void SetTexture(TexturePtr t) { runtime_texture_ = std::move(t); }
  const TexturePtr& runtimeTexture() const { return runtime_texture_; }

  // The primitive to draw; Box for a name that is not one.
  MeshKind meshKind() const;

  static const FieldList& Fields();
  void OnFieldsLoaded(JsonFields& f) override;

 private:
  TexturePtr runtime_texture_;
};

}  // namespace heist
