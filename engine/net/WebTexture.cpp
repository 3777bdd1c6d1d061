#include "engine/net/WebTexture.h"

#include "engine/core/Log.h"
#include "engine/net/WebClient.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace heist {

namespace {

std::string DecodeError(std::string_view bytes, TexturePtr& out) {
  if (bytes.empty()) return "no image data";
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return "image data too large";
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return SDL_GetError();
  SDL_Surface* loaded = IMG_Load_RW(rw, 1);
  if (!loaded) return IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return SDL_GetError();
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(texture->pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out = std::move(texture);
  return "";
}

}  // namespace

TexturePtr WebTexture::Decode(std::string_view bytes, const std::string& name) {
  TexturePtr texture;
  std::string error = DecodeError(bytes, texture);
  if (texture) texture->name = name;
  else Log::Error("image {}: cannot decode: {}", name, error);
  return texture;
}

void WebTexture::Download(WebClient& client, const std::string& url, Callback on_done) {
  client.Send(WebRequest::Get(url), [url, cb = std::move(on_done)](WebResponse r) {
    if (!r.ok()) {
      Log::Error("image {}: download failed: {}", url, r.error);
      if (cb) cb(nullptr, r.error);
      return;
    }
    TexturePtr texture = Decode(r.body, url);
    if (cb) cb(texture, texture ? "" : "not a readable image");
  });
}

}  // namespace heist
