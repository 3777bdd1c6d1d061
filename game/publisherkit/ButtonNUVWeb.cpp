/*
 * A permitted press opens one of two configured addresses, read at press time; every language but
 * Japanese gets the English one.
 */
#include "game/publisherkit/ButtonNUVWeb.h"

#include "engine/core/Engine.h"
#include "game/publisherkit/NUVWeb.h"
#include "game/publisherkit/NUVWebConfig.h"

namespace heist {

void ButtonNUVWeb::Act() {
  const bool ja = engine().application().systemLanguage() == SystemLanguage::Japanese;
  NUVWeb::OpenNUVWenOnBrowser(engine(), ja ? NUVWebConfig::AppListURL_JP : NUVWebConfig::AppListURL_EN);
}

}  // namespace heist
