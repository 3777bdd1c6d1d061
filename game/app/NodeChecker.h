#pragma once
// Depth-first, pre-order walks over the scene tree with a visitor that can
// stop the walk by answering false.
#include <functional>
#include <string_view>

namespace heist {

class Transform;

class NodeChecker {
 public:
  // (node, parent or none, depth) -> go on?
  using Visitor = std::function<bool(Transform* node, Transform* parent, int depth)>;

  // A negative max_depth means no limit; 0 visits only the root.
  static void run(Transform* root, int max_depth, const Visitor& fnc);
  static bool sub(Transform* current, Transform* parent, int max_depth, int depth, const Visitor& fnc);
  // fnc(child) for each direct child in order, stopping after the first false.
  static void run_children(Transform* root, const std::function<bool(Transform*)>& fnc);
  // The first node of that name in the walk's order down to max_depth, or none.
  static Transform* FindByName(Transform* root, int max_depth, std::string_view name);
};

}  // namespace heist
