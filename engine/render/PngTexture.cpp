/*
 * Converts between image files and Texture's tightly packed RGBA bytes through SDL surfaces.
 * Failures are logged and returned as null or false.
 */
#include "engine/render/PngTexture.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

namespace heist {
namespace {

// Lets SurfacePtr free its surface on every return path, the early error ones included.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

TexturePtr LoadPngTexture(const std::string& path) {
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    Log::Error("texture: cannot load '{}': {}", path, IMG_GetError());
    return nullptr;
  }
  // RGBA32 names the byte order R, G, B, A whatever the machine's endianness.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    Log::Error("texture: cannot convert '{}': {}", path, SDL_GetError());
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  tex->name = path;
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  SDL_LockSurface(rgba.get());
  // Copied row by row because a surface's pitch may include padding, while the texture's rows are
  // exactly width * 4 bytes.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(tex->pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba.get());
  return tex;
}

bool SavePngTexture(const std::string& path, const Texture& texture) {
  // Checked first, so SDL is not handed an image without pixels.
  if (!texture.valid()) {
    Log::Error("texture: cannot write '{}': the image is empty", path);
    return false;
  }
  // SDL only reads the pixels; the cast drops const for its C interface.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels.data()), texture.width,
                                                  texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32));
  // The surface borrows the texture's pixels, so the texture must outlive it, and freeing the
  // surface leaves them alone. IMG_SavePNG returns 0 on success.
  if (!s || IMG_SavePNG(s.get(), path.c_str()) != 0) {
    Log::Error("texture: cannot write '{}': {}", path, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace heist
