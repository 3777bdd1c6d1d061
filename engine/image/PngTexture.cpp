#include "engine/image/PngTexture.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace heist {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Takes ownership of `loaded`.
TexturePtr SurfaceToTexture(SDL_Surface* loaded_raw, std::string& error) {
  SurfacePtr loaded(loaded_raw);
  if (!loaded) {
    error = std::string("cannot decode image: ") + IMG_GetError();
    return nullptr;
  }
  // RGBA32 names the byte order R, G, B, A whatever the machine's endianness.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = std::string("cannot convert image: ") + SDL_GetError();
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(rgba->w, rgba->h);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  SDL_LockSurface(rgba.get());
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(tex->pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
  SDL_UnlockSurface(rgba.get());
  return tex;
}

// Decodes run on asset-loader workers in parallel; the image library's
// one-time set-up must not race between them.
void InitImageLibrary() {
  static std::once_flag init;
  std::call_once(init, [] { IMG_Init(IMG_INIT_PNG); });
}

}  // namespace

TexturePtr DecodeImageFile(const std::string& path, std::string& error) {
  InitImageLibrary();
  TexturePtr tex = SurfaceToTexture(IMG_Load(path.c_str()), error);
  if (tex) tex->name = path;
  return tex;
}

TexturePtr DecodeImageBytes(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no image data";
    return nullptr;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "image data too large";
    return nullptr;
  }
  InitImageLibrary();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  return SurfaceToTexture(IMG_Load_RW(rw, 1), error);
}

TexturePtr LoadPngTexture(const std::string& path) {
  std::string error;
  TexturePtr tex = DecodeImageFile(path, error);
  if (!tex) Log::Error("texture: '{}': {}", path, error);
  return tex;
}

bool SavePngTexture(const std::string& path, const Texture& texture) {
  if (!texture.valid()) {
    Log::Error("texture: cannot write '{}': the image is empty", path);
    return false;
  }
  // SDL only reads the pixels; the cast drops const for its C interface.
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels.data()), texture.width,
                                                  texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!s || IMG_SavePNG(s.get(), path.c_str()) != 0) {
    Log::Error("texture: cannot write '{}': {}", path, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace heist
