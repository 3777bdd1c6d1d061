#include "engine/image/PngTexture.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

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

// An SDL stream that appends to `out`; closing it frees only the stream.
SDL_RWops* MemoryWriter(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    // Only "where am I" is needed by the encoder: the stream only grows.
    auto size = static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    return (offset == 0 && whence != RW_SEEK_SET) ? size : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

// Every byte reaches the file, or `why` tells what failed.
bool WriteWhole(const std::string& path, const std::string& bytes, std::string& why) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return why = std::strerror(errno), false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
  const int write_errno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) return why = std::strerror(written ? errno : write_errno), false;
  return true;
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
  // Encoded in memory first: the image library does not check its writes,
  // so a full disk would pass as a written file.
  std::string png;
  SDL_RWops* rw = MemoryWriter(png);
  if (!s || !rw || IMG_SavePNG_RW(s.get(), rw, 1) != 0) {
    Log::Error("texture: cannot write '{}': {}", path, SDL_GetError());
    return false;
  }
  std::string why;
  if (!WriteWhole(path, png, why)) {
    Log::Error("texture: cannot write '{}': {}", path, why);
    return false;
  }
  return true;
}

}  // namespace heist
