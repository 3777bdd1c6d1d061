#pragma once
// A texture as the game holds it: RGBA8 pixels on the CPU, first row at the
// top. The renderer uploads it on first use and again when `version`
// changes. Works headless, where nothing is uploaded. Texture coordinates
// (mesh uvs, UI uv rects) have v = 0 at the bottom row, so an image with
// the default uv rect shows upright.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace heist {

class Texture {
 public:
  Texture() = default;
  Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255) {}

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // RGBA8, width * height * 4 bytes
  uint32_t version = 1;         // bump after changing pixels
  std::string name;             // the path or URL it came from, for logs

  bool valid() const { return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4; }
  void Touch() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace heist
