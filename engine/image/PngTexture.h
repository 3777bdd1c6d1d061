#pragma once
// PNG files to and from CPU textures (first row at the top).
#include "engine/image/Texture.h"

#include <string>
#include <string_view>

namespace heist {

// Decodes an image file or in-memory bytes (PNG, or any format the image
// library reads) to RGBA8; none and `error` set on failure. No logging, so
// callers say which file or URL failed.
TexturePtr DecodeImageFile(const std::string& path, std::string& error);
TexturePtr DecodeImageBytes(std::string_view bytes, std::string& error);
// The image at `path` as RGBA8, or none with a log line naming the file.
TexturePtr LoadPngTexture(const std::string& path);
// Writes `texture` as a PNG; false with a log line naming the file.
bool SavePngTexture(const std::string& path, const Texture& texture);

}  // namespace heist
