/*
 * Hands the address to the engine's OpenURL and returns its answer unchanged.
 */
#include "game/publisherkit/NUVWeb.h"

#include "engine/core/Engine.h"

namespace heist {

bool NUVWeb::OpenNUVWenOnBrowser(Engine& engine, const std::string& url) { return engine.application().OpenURL(url); }

}  // namespace heist
