/*
 * Passes the link to the engine's opener and returns its answer.
 */
#include "game/publisherkit/Line.h"

#include "engine/core/Engine.h"

namespace heist {

bool Line::AddFriendOnBrowser(Engine& engine, const std::string& url) { return engine.application().OpenURL(url); }

}  // namespace heist
