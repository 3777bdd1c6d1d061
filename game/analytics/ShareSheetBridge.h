#pragma once
// The system share sheet for the publisher kit's share button: a send
// intent of type "text/plain", or "image/png" with an image attached, its
// text being `text`, then a tab and `url` when a URL is given.
#include "sdk/os/ShareSheet.h"

#include <string>

namespace heist {

class Engine;

class ShareSheetBridge {
 public:
  static constexpr const char* kActionSend = "android.intent.action.SEND";

  // Any argument may be empty. `textureUrl` names a local PNG file.
  static sdk::ShareSheet::Result share(Engine& engine, const std::string& text, const std::string& url,
                                       const std::string& textureUrl);
  // The intent share() hands to the sheet.
  static sdk::ShareSheet::Intent MakeIntent(const std::string& text, const std::string& url,
                                            const std::string& textureUrl);
};

}  // namespace heist
