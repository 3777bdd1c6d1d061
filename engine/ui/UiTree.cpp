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
#include <cstdint>
#include <limits>
#include <memory>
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

// parent * LocalMatrix(t). Most UI nodes are not turned; for those the
// product is the parent's axes scaled and its origin moved, the same
// numbers the full product gives for finite values at a quarter of the work.
glm::mat4 ChildMatrix(const glm::mat4& parent, const Transform& t) {
  if (t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) return parent * LocalMatrix(t);
  const glm::vec3& s = t.localScale();
  const glm::vec3& p = t.localPosition();
  glm::mat4 m;
  m[0] = parent[0] * s.x;
  m[1] = parent[1] * s.y;
  m[2] = parent[2] * s.z;
  m[3] = parent * glm::vec4(p, 1.0f);
  return m;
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

// The shape of the UI as the last tree change left it: root canvases in
// scene and hierarchy order, and below each one its shown nodes in
// hierarchy pre-order with the components the walk reads. Which nodes and
// components take part changes only with the tree (objects, activation,
// enabled flags), so the engine's tree version says when it is stale.
// Everything a game may write directly (rectangle fields, canvas-group
// alpha and ray flags, ray-cast targets, sort orders) is read on each walk.
struct UiNode {
  GameObject* obj = nullptr;
  int parent = -1;  // index in the canvas's nodes; -1 for the canvas root
  RectTransform* rect = nullptr;
  size_t first_graphic = 0, end_graphic = 0;
  size_t first_group = 0, end_group = 0;
};

struct Placed {
  glm::mat4 m;
  UiFrame frame;
  float alpha;
  bool blocks;
};

struct UiCanvasShape {
  Canvas* canvas = nullptr;
  std::vector<UiNode> nodes;
  std::vector<Graphic*> graphics;
  std::vector<CanvasGroup*> groups;
};

class UiShape {
 public:
  // Current for the engine's tree; rebuilt here when it is not.
  static UiShape& Of(Engine& engine) {
    UiShape* shape = engine.Service<UiShape>();
    if (!shape) {
      auto made = std::make_shared<UiShape>();
      shape = made.get();
      engine.SetService<UiShape>(std::move(made));
    }
    if (shape->version_ != engine.treeVersion()) shape->Build(engine);
    return *shape;
  }

  // Sorted by sort order on each call: games set it directly.
  std::vector<const UiCanvasShape*> Sorted() const {
    std::vector<const UiCanvasShape*> out;
    out.reserve(canvases_.size());
    for (const auto& c : canvases_) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [](const UiCanvasShape* a, const UiCanvasShape* b) {
      return a->canvas->sortOrder < b->canvas->sortOrder;
    });
    return out;
  }

  // Kept between walks (see Walk::PlaceCanvas).
  std::vector<Placed> scratch;

 private:
  void Build(Engine& engine) {
    canvases_.clear();
    std::vector<Canvas*> roots;
    for (const auto& s : engine.scenes().scenes())
      for (const auto& r : s->roots()) FindCanvases(*r, roots);
    for (const auto& r : engine.scenes().persistentScene().roots()) FindCanvases(*r, roots);
    for (Canvas* c : roots) {
      UiCanvasShape shape;
      shape.canvas = c;
      AddNode(shape, *c->gameObject(), -1);
      canvases_.push_back(std::move(shape));
    }
    version_ = engine.treeVersion();
  }

  static void AddNode(UiCanvasShape& shape, GameObject& obj, int parent) {
    const bool root = &obj == shape.canvas->gameObject();
    UiNode node;
    node.obj = &obj;
    node.parent = parent;
    node.first_graphic = node.end_graphic = shape.graphics.size();
    node.first_group = node.end_group = shape.groups.size();
    for (const auto& comp : obj.components()) {
      Component* c = comp.get();
      if (c->destroyed()) continue;
      switch (Classify(c)) {
        case Part::Rect:
          if (!node.rect) node.rect = static_cast<RectTransform*>(c);
          break;
        case Part::Graphic:
          if (c->enabled()) shape.graphics.push_back(static_cast<Graphic*>(c));
          break;
        case Part::Group:
          if (c->enabled()) shape.groups.push_back(static_cast<CanvasGroup*>(c));
          break;
        case Part::Canvas:
          // A canvas below the root is laid out as part of it; disabled, it hides its subtree.
          if (!root && !c->enabled()) {
            shape.graphics.resize(node.first_graphic);
            shape.groups.resize(node.first_group);
            return;
          }
          break;
        case Part::Other: break;
      }
    }
    node.end_graphic = shape.graphics.size();
    node.end_group = shape.groups.size();
    const int index = static_cast<int>(shape.nodes.size());
    shape.nodes.push_back(node);
    for (const auto& child : obj.transform().children())
      if (child->activeInHierarchy() && !child->destroyed()) AddNode(shape, *child, index);
  }

  uint64_t version_ = 0;
  std::vector<UiCanvasShape> canvases_;
};

// Places every node of one canvas, parents first, and lists its graphics.
struct Walk {

  // `placed` is scratch kept by the caller: filling a fresh one for every
  // ray cast cost more than the placing.
  static void PlaceCanvas(const UiCanvasShape& shape, std::vector<Placed>& placed, std::vector<UiElement>& out) {
    if (placed.size() < shape.nodes.size()) placed.resize(shape.nodes.size());
    for (size_t i = 0; i < shape.nodes.size(); ++i) {
      const UiNode& node = shape.nodes[i];
      Placed& p = placed[i];
      if (node.parent < 0) {
        p = {shape.canvas->screenMatrix(), shape.canvas->frame(), 1.0f, true};
      } else {
        const Placed& up = placed[static_cast<size_t>(node.parent)];
        p = {glm::mat4(1.0f), up.frame, up.alpha, up.blocks};  // without a RectTransform a node fills its parent
        if (node.rect) {
          node.rect->Place(up.frame);
          p.frame = node.rect->FrameIn(up.frame);
        }
        p.m = ChildMatrix(up.m, node.obj->transform());
      }
      for (size_t g = node.first_group; g < node.end_group; ++g) {
        p.alpha *= shape.groups[g]->alpha;
        p.blocks = p.blocks && shape.groups[g]->blocksRaycasts;
      }
      if (node.first_graphic == node.end_graphic) continue;
      UiElement e;
      e.canvas = shape.canvas;
      e.screen = ScreenBox(p.m, p.frame.rect());
      e.alpha = p.alpha;
      e.pixelScale = glm::length(glm::vec3(p.m[1]));
      e.blocksRaycasts = p.blocks;
      for (size_t g = node.first_graphic; g < node.end_graphic; ++g) {
        e.graphic = shape.graphics[g];
        out.push_back(e);
      }
    }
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
  for (const UiCanvasShape* shape : UiShape::Of(engine).Sorted()) out.push_back(shape->canvas);
  return out;
}

void UiTree::Collect(Engine& engine, std::vector<UiElement>& out) {
  out.clear();
  UiShape& ui = UiShape::Of(engine);
  for (const UiCanvasShape* shape : ui.Sorted()) {
    shape->canvas->Place();
    Walk::PlaceCanvas(*shape, ui.scratch, out);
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
      if (Classify(c.get()) == Part::Group) {
        const auto* g = static_cast<const CanvasGroup*>(c.get());
        if (g->enabled() && !g->destroyed() && !g->interactable) return false;
      }
  return true;
}

}  // namespace heist
