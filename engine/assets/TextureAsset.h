#pragma once
// A PNG file decoded to RGBA pixels (first row at the top).
#include "engine/assets/Asset.h"
#include "engine/image/Texture.h"

namespace heist {

class TextureAsset : public Asset {
 public:
  TexturePtr texture;
};

}  // namespace heist
