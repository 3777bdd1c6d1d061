#include "engine/ui/UiTree.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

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

struct Walk {
  Canvas* canvas;
  std::vector<UiElement>& out;

  void Node(GameObject& obj, const glm::mat4& m, const UiFrame& frame, float alpha, bool blocks) {
    for (CanvasGroup* g : Groups(obj)) {
      alpha *= g->alpha;
      blocks = blocks && g->blocksRaycasts;
    }
    std::vector<Graphic*> graphics;
    obj.GetComponents(graphics);
    for (Graphic* g : graphics) {
      if (!g->enabled()) continue;
      UiElement e;
      e.graphic = g;
      e.canvas = canvas;
      e.screen = ScreenBox(m, frame.rect());
      e.alpha = alpha;
      e.pixelScale = glm::length(glm::vec3(m[1]));
      e.blocksRaycasts = blocks;
      out.push_back(e);
    }
    for (const auto& child : obj.transform().children()) {
      GameObject& c = *child;
      if (!c.activeInHierarchy() || c.destroyed()) continue;
      if (Canvas* nested = c.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
      UiFrame cf = UiTree::Advance(c, frame);
      Node(c, m * LocalMatrix(c.transform()), cf, alpha, blocks);
    }
  }

  static std::vector<CanvasGroup*> Groups(const GameObject& obj) {
    std::vector<CanvasGroup*> all, on;
    obj.GetComponents(all);
    for (CanvasGroup* g : all)
      if (g->enabled()) on.push_back(g);
    return on;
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
    Walk{c, out}.Node(*c->gameObject(), c->screenMatrix(), c->frame(), 1.0f, true);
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
  for (const Transform* t = &obj.transform(); t; t = t->parent()) {
    std::vector<CanvasGroup*> groups;
    t->gameObject().GetComponents(groups);
    for (CanvasGroup* g : groups)
      if (g->enabled() && !g->interactable) return false;
  }
  return true;
}

}  // namespace heist
