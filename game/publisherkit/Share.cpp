/*
 * Passes the share request straight to ShareSheetBridge and reduces its result to the ok flag.
 */
#include "game/publisherkit/Share.h"

#include "game/analytics/ShareSheetBridge.h"

namespace heist {

bool Share::Exec(Engine& engine, const std::string& text, const std::string& url, const std::string& textureUrl) {
  return ShareSheetBridge::share(engine, text, url, textureUrl).ok;
}

}  // namespace heist
