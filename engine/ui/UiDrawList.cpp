#include "engine/ui/UiDrawList.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cstddef>

namespace heist {

void CollectUiDrawList(Engine& engine, std::vector<UiDrawItem>& out) {
  out.clear();
  std::vector<UiElement> elements;
  UiTree::Collect(engine, elements);
  for (const UiElement& e : elements) {
    size_t first = out.size();
    e.graphic->AppendDrawItems(e, out);
    // Fully transparent items and empty texts draw nothing; dropping them
    // here keeps them away from the renderer.
    auto invisible = [](const UiDrawItem& item) {
      return item.color.w <= 0.0f || (item.kind == UiDrawItem::Kind::Text && item.text.empty());
    };
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), invisible), out.end());
  }
}

}  // namespace heist
