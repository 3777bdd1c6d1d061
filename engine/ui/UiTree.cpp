#include "engine/ui/UiTree.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace heist {
namespace {

Canvas* RootCanvasOn(const GameObject& obj) {
  Canvas* c = obj.GetComponent<Canvas>();
  return c && c->isRootCanvas() ? c : nullptr;
}

glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

void FindCanvases(GameObject& obj, std::vector<Canvas*>& out) {
  if (!obj.activeInHierarchy() || obj.destroyed()) return;
  if (Canvas* c = obj.GetComponent<Canvas>()) {
    // Canvases below this one are part of it, not roots of their own.
    if (c->enabled()) out.push_back(c);
    return;
  }
  for (const auto& child : obj.transform().children()) FindCanvases(*child, out);
}

enum class Part { Other, Rect, Graphic, Group, Canvas };

// Exact types first: the walk runs for every ray cast a screen makes, and
// dynamic_cast over every component of every node was most of its cost.
Part Classify(const Component* c) {
  const std::type_info& t = typeid(*c);
  if (t == typeid(RectTransform)) return Part::Rect;
  if (t == typeid(Image) || t == typeid(Text) || t == typeid(RawImage)) return Part::Graphic;
  if (t == typeid(Button) || t == typeid(Dropdown)) return Part::Other;
  if (t == typeid(CanvasGroup)) return Part::Group;
  if (t == typeid(Canvas)) return Part::Canvas;
  if (dynamic_cast<const Graphic*>(c)) return Part::Graphic;
  if (dynamic_cast<const RectTransform*>(c)) return Part::Rect;
  if (dynamic_cast<const CanvasGroup*>(c)) return Part::Group;
  if (dynamic_cast<const Canvas*>(c)) return Part::Canvas;
  return Part::Other;
}

// One pass over every node below a root canvas, each component looked at once.
struct Walk {
  Canvas* canvas;
  std::vector<UiElement>& out;

  void Node(GameObject& obj, const glm::mat4& parent_m, const UiFrame& parent_frame, float alpha, bool blocks) {
    bool root = &obj == canvas->gameObject();
    RectTransform* rt = nullptr;
    size_t first = out.size();
    for (const auto& comp : obj.components()) {
      Component* c = comp.get();
      if (c->destroyed()) continue;
      switch (Classify(c)) {
        case Part::Rect:
          if (!rt) rt = static_cast<RectTransform*>(c);
          break;
        case Part::Graphic:
          // Rectangles are filled in below, once the node is placed.
          if (c->enabled()) {
            UiElement e;
            e.graphic = static_cast<Graphic*>(c);
            e.canvas = canvas;
            out.push_back(e);
          }
          break;
        case Part::Group:
          if (auto* g = static_cast<CanvasGroup*>(c); g->enabled()) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
          }
          break;
        case Part::Canvas:
          // A canvas below the root is laid out as part of it; disabled, it hides its subtree.
          if (!root && !c->enabled()) {
            out.resize(first);
            return;
          }
          break;
        case Part::Other: break;
      }
    }
    UiFrame frame = parent_frame;  // without a RectTransform a node fills its parent
    glm::mat4 m;
    if (root) {
      frame = canvas->frame();
      m = canvas->screenMatrix();
    } else {
      if (rt) {
        rt->Place(parent_frame);
        frame = rt->FrameIn(parent_frame);
      }
      m = parent_m * LocalMatrix(obj.transform());
    }
    UiRect box = ScreenBox(m, frame.rect());
    float pixel_scale = glm::length(glm::vec3(m[1]));
    for (size_t i = first; i < out.size(); ++i) {
      out[i].screen = box;
      out[i].alpha = alpha;
      out[i].pixelScale = pixel_scale;
      out[i].blocksRaycasts = blocks;
    }
    for (const auto& child : obj.transform().children())
      if (child->activeInHierarchy() && !child->destroyed()) Node(*child, m, frame, alpha, blocks);
  }

  static UiRect ScreenBox(const glm::mat4& m, const UiRect& r) {
    UiRect box{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(-std::numeric_limits<float>::max())};
    for (glm::vec2 p : {r.min, glm::vec2(r.min.x, r.max.y), r.max, glm::vec2(r.max.x, r.min.y)}) {
      glm::vec2 s(m * glm::vec4(p, 0.0f, 1.0f));
      box.min = glm::min(box.min, s);
      box.max = glm::max(box.max, s);
    }
    return box;
  }
};

}  // namespace

std::vector<Canvas*> UiTree::Canvases(Engine& engine) {
  std::vector<Canvas*> out;
  for (const auto& s : engine.scenes().scenes())
    for (const auto& r : s->roots()) FindCanvases(*r, out);
  for (const auto& r : engine.scenes().persistentScene().roots()) FindCanvases(*r, out);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

void UiTree::Collect(Engine& engine, std::vector<UiElement>& out) {
  out.clear();
  for (Canvas* c : Canvases(engine)) {
    c->Place();
    Walk{c, out}.Node(*c->gameObject(), glm::mat4(1.0f), UiFrame{}, 1.0f, true);
  }
}

std::vector<UiRaycastResult> UiTree::RaycastAll(Engine& engine, const glm::vec2& p) {
  std::vector<UiElement> elements;
  Collect(engine, elements);
  std::vector<UiRaycastResult> hits;
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->screen.Contains(p))
      hits.push_back({it->graphic->gameObject(), it->graphic});
  return hits;
}

Canvas* UiTree::RootCanvasOf(const GameObject& obj) {
  Canvas* top = nullptr;
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
  return top;
}

UiFrame UiTree::FrameOf(const GameObject& obj) {
  if (Canvas* c = RootCanvasOn(obj)) return c->frame();
  const Transform* p = obj.transform().parent();
  UiFrame parent = p ? FrameOf(p->gameObject()) : UiFrame{};
  if (const RectTransform* rt = obj.GetComponent<RectTransform>()) return rt->FrameIn(parent);
  return parent;
}

UiFrame UiTree::Advance(GameObject& obj, const UiFrame& parent) {
  if (Canvas* c = RootCanvasOn(obj)) {
    c->Place();
    return c->frame();
  }
  // An object without a RectTransform fills its parent's rectangle.
  RectTransform* rt = obj.GetComponent<RectTransform>();
  if (!rt) return parent;
  rt->Place(parent);
  return rt->FrameIn(parent);
}

glm::mat4 UiTree::ScreenMatrix(const GameObject& obj) {
  if (Canvas* c = RootCanvasOn(obj)) return c->screenMatrix();
  const Transform& t = obj.transform();
  glm::mat4 local = LocalMatrix(t);
  return t.parent() ? ScreenMatrix(t.parent()->gameObject()) * local : local;
}

bool UiTree::GroupsInteractable(const GameObject& obj) {
  // Every selectable asks this every frame for its tint: no allocations.
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->destroyed() && !g->interactable)
        return false;
  return true;
}

}  // namespace heist
