#pragma once
// An oriented box on its object: centre and size in the object's local
// space. Ray tests are exact against the oriented box.
#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace heist {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const;
  bool Intersects(const Bounds& o) const;
};

class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  static constexpr const char* kTypeName = "BoxCollider";

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // a negative component counts as its magnitude
  bool isTrigger = false;

  // World axis-aligned bounds of the oriented box.
  Bounds bounds() const;
  // First contact of the ray with the box within max_distance; a ray that
  // starts inside the box reports no contact (it leaves, it does not enter).
  std::optional<RaycastHit> Raycast(const Ray& ray, float max_distance) const;

  static const FieldList& Fields();
};

// Every enabled collider in the subtree of `root` (active objects only).
std::vector<BoxCollider*> CollidersInChildren(GameObject& root);

}  // namespace heist
