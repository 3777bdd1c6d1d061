/*
 * Builds a send intent from text, link and image, and opens the share sheet with it.
 */
#include "game/analytics/ShareSheetBridge.h"

namespace heist {

sdk::ShareSheet::Intent ShareSheetBridge::MakeIntent(const std::string& text, const std::string& url,
                                                     const std::string& textureUrl) {
  sdk::ShareSheet::Intent intent;
  intent.type = textureUrl.empty() ? "text/plain" : "image/png";
  // "Hi" with link "u" becomes "Hi", a tab, "u"; an empty text with a link still starts with the
  // tab.
  intent.text = url.empty() ? text : text + "\t" + url;
  intent.stream = textureUrl;
  return intent;
}

sdk::ShareSheet::Result ShareSheetBridge::share(Engine& engine, const std::string& text, const std::string& url,
                                                const std::string& textureUrl) {
  return sdk::ShareSheet::Open(engine, MakeIntent(text, url, textureUrl));
}

}  // namespace heist
