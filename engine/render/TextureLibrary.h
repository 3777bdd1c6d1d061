#pragma once
// Textures by asset path ("ui/button", no extension): the asset loader's
// "texture" kind at "<asset root>/<path>.png", shared through its cache. A
// path that fails is logged once and stays empty until its file changes or
// Clear.
#include "engine/image/Texture.h"

#include <string>

namespace heist {

class TextureLibrary {
 public:
  TexturePtr Get(const std::string& asset_root, const std::string& path);
  // Failed files load (and log) again on their next Get.
  void Clear();
};

}  // namespace heist
