#include "game/publisherkit/NUVCollecting_NodeChecker.h"

#include "game/app/NodeChecker.h"

namespace heist {

// The kit keeps its own names but not a second copy of the walk.
void NUVCollecting_NodeChecker::run(Transform* root, int max_depth, const Visitor& fnc) {
  NodeChecker::run(root, max_depth, fnc);
}

bool NUVCollecting_NodeChecker::sub(Transform* current, Transform* parent, int max_depth, int depth,
                                    const Visitor& fnc) {
  return NodeChecker::sub(current, parent, max_depth, depth, fnc);
}

void NUVCollecting_NodeChecker::run_children(Transform* root, const std::function<bool(Transform*)>& fnc) {
  NodeChecker::run_children(root, fnc);
}

}  // namespace heist
