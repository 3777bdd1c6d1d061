#pragma once

namespace heist {

class Transform;

class TransformUtil {
 public:
  // Destroys every child and detaches them at once: the node has no
  // children from this call on, though removal completes at frame end.
  static void ClearChild(Transform* target_transform);
};

}  // namespace heist
