/*
 * Turns image bytes into named textures and fetches such bytes through WebClient, reporting
 * failures both to the log and to the caller.
 */
#include "engine/net/WebTexture.h"

#include "engine/core/Log.h"
#include "engine/net/WebClient.h"
#include "engine/image/PngTexture.h"

namespace heist {

TexturePtr WebTexture::Decode(std::string_view bytes, const std::string& name) {
  std::string error;
  TexturePtr texture = DecodeImageBytes(bytes, error);
  if (texture) texture->name = name;
  else Log::Error("image {}: {}", name, error);
  return texture;
}

void WebTexture::Download(WebClient& client, const std::string& url, Callback on_done) {
  // The URL and callback are captured by value because the reply arrives after Download has
  // returned. Decoding runs inside the client's callback.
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
