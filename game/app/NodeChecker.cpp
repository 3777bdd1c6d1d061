/*
 * Walks the scene tree recursively, handing each node to a visitor whose answer decides whether
 * the walk goes on; the name search is built on the same walk.
 */
#include "game/app/NodeChecker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace heist {

void NodeChecker::run(Transform* root, int max_depth, const Visitor& fnc) {
  if (root) sub(root, nullptr, max_depth, 0, fnc);
}

// False means the visitor stopped the walk, and each level passes it up at once, so no further
// sibling is visited.
bool NodeChecker::sub(Transform* current, Transform* parent, int max_depth, int depth, const Visitor& fnc) {
  if (!fnc(current, parent, depth)) return false;
  // Reaching the limit only skips the children; returning true lets the siblings continue.
  if (max_depth >= 0 && depth >= max_depth) return true;
  const int n = current->childCount();
  for (int i = 0; i < n; ++i) {
    Transform* child = current->GetChild(i);
    if (child && !sub(child, current, max_depth, depth + 1, fnc)) return false;
  }
  return true;
}

void NodeChecker::run_children(Transform* root, const std::function<bool(Transform*)>& fnc) {
  if (!root) return;
  const int n = root->childCount();
  for (int i = 0; i < n; ++i) {
    Transform* child = root->GetChild(i);
    if (child && !fnc(child)) return;
  }
}

Transform* NodeChecker::FindByName(Transform* root, int max_depth, std::string_view name) {
  Transform* found = nullptr;
  run(root, max_depth, [&](Transform* node, Transform*, int) {
    // The first match makes the visitor answer false, so a later node of the same name cannot
    // replace it.
    if (node->gameObject().name() == name) found = node;
    return found == nullptr;
  });
  return found;
}

}  // namespace heist
