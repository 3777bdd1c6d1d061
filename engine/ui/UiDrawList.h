#pragma once
// The UI toolkit's side of the frame's UI: it walks the canvases and fills
// the renderer's list of screen-space items.
#include "engine/render/UiDrawItem.h"

#include <vector>

namespace heist {

class Engine;

// Fills `out` with every visible UI element of every active canvas, in
// draw order (canvas sort order, then hierarchy order).
void CollectUiDrawList(Engine& engine, std::vector<UiDrawItem>& out);

}  // namespace heist
