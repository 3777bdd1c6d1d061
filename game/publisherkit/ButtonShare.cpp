/*
 * A permitted press fetches or makes the share object and shares through it.
 */
#include "game/publisherkit/ButtonShare.h"

#include "game/publisherkit/AppShare.h"

namespace heist {

void ButtonShare::Act() {
  AppShare::CreateInstance(engine())->TemplateShare();
}

}  // namespace heist
