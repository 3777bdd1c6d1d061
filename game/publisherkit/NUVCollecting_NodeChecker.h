#pragma once
// The publisher kit's scene-tree walk, the same pre-order walk as the
// game's: a visitor that answers false stops the whole walk.
#include <functional>

namespace heist {

class Transform;

class NUVCollecting_NodeChecker {
 public:
  // (node, parent or none, depth) -> go on?
  using Visitor = std::function<bool(Transform* current, Transform* parent, int depth)>;

  // A negative max_depth means no limit; 0 visits only the root.
  static void run(Transform* root, int max_depth, const Visitor& fnc);
  static bool sub(Transform* current, Transform* parent, int max_depth, int depth, const Visitor& fnc);
  // fnc(child) for each direct child in order, stopping after the first false.
  static void run_children(Transform* root, const std::function<bool(Transform*)>& fnc);
};

}  // namespace heist
