#pragma once
// Images from the web as CPU textures: PNG (or another format SDL_image
// reads) bytes decoded to RGBA8, first row at the top.
#include "engine/image/Texture.h"

#include <functional>
#include <string>
#include <string_view>

namespace heist {

class WebClient;

class WebTexture {
 public:
  // The image in `bytes`, or none with one log line naming `name`.
  static TexturePtr Decode(std::string_view bytes, const std::string& name);

  // GETs `url` and decodes it. `on_done` runs on the main thread with the
  // texture, or with none and the error text (transport, HTTP or decoding).
  using Callback = std::function<void(TexturePtr texture, const std::string& error)>;
  static void Download(WebClient& client, const std::string& url, Callback on_done);
};

}  // namespace heist
