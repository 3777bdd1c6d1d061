#pragma once
// Textures by asset path ("ui/button", no extension), loaded once from
// "<asset root>/<path>.png". A path that fails is logged once and stays
// empty until Clear.
#include "engine/image/Texture.h"

#include <map>
#include <string>
#include <string_view>

namespace heist {

class TextureLibrary {
 public:
  TexturePtr Get(const std::string& path);
  void Clear() { cache_.clear(); }

 private:
  std::map<std::string, TexturePtr, std::less<>> cache_;
};

}  // namespace heist
