#pragma once
// PNG files to and from CPU textures (first row at the top).
#include "engine/render/Texture.h"

#include <string>

namespace heist {

// The image at `path` as RGBA8, or none with a log line naming the file.
TexturePtr LoadPngTexture(const std::string& path);
// Writes `texture` as a PNG; false with a log line naming the file.
bool SavePngTexture(const std::string& path, const Texture& texture);

}  // namespace heist
