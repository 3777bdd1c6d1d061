#include "engine/ui/UiDrawList.h"

namespace heist {

// Filled in by the UI toolkit: until canvases exist there is nothing to draw.
void CollectUiDrawList(Engine&, std::vector<UiDrawItem>& out) { out.clear(); }

}  // namespace heist
