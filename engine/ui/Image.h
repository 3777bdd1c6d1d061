#pragma once
// A filled rectangle: a colour, optionally rounded corners and optionally a
// packaged texture.
//
// Prefab fields (besides "color" and "raycast_target"): "corner_radius"
// (float, reference units, 0 = square), "texture" (asset path without
// extension, such as "ui/key"; "" = plain colour). The path is resolved
// through the renderer's texture library when the image is first drawn;
// headless, nothing is loaded.
#include "engine/image/Texture.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace heist {

class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";

  float cornerRadius = 0.0f;
  std::string texturePath;
  // Set at run time; wins over `texturePath`.
  TexturePtr texture;

  void AppendDrawItems(const UiElement& element, std::vector<UiDrawItem>& out) override;
  static const FieldList& Fields();

 private:
  TexturePtr ResolvedTexture();
  TexturePtr loaded_;
  std::string loaded_path_;
};

}  // namespace heist
