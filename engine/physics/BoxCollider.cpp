/*
 * Computes a box's world bounds and its ray hits from the transform's matrices. Bounds carries the
 * eight corners out to world space, while Raycast brings the ray into local space, where the box
 * is axis-aligned, and takes the hit point and normal back to the world.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace heist {

bool Bounds::Contains(const glm::vec3& p) const {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

// Comparisons are inclusive, so boxes that only touch do intersect.
bool Bounds::Intersects(const Bounds& o) const {
  return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
         max.z >= o.min.z;
}

Bounds BoxCollider::bounds() const {
  glm::mat4 m = transform()->localToWorldMatrix();
  glm::vec3 h = glm::abs(size) * 0.5f;
  // Starts inside out, so the first corner sets both limits.
  Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks the side on one axis: i = 5 gives +x, -y, +z.
    glm::vec3 corner = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  return b;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float max_distance) const {
  float len = glm::length(ray.direction);
  if (len < 1e-12f || max_distance < 0.0f) return std::nullopt;
  glm::vec3 dir = ray.direction / len;
  // Slab test in the box's local frame; distances stay world distances
  // because the local direction is not renormalised.
  glm::mat4 to_local = transform()->worldToLocalMatrix();
  glm::vec3 o = glm::vec3(to_local * glm::vec4(ray.origin, 1.0f)) - center;
  // The w of 0 keeps translation out of the direction. At a uniform scale of 2 this vector has
  // length 0.5, so t = 10 still means 10 world units.
  glm::vec3 d = glm::vec3(to_local * glm::vec4(dir, 0.0f));
  // A negative size is the same box; the slabs need ordered faces.
  glm::vec3 h = glm::abs(size) * 0.5f;
  float t_enter = -std::numeric_limits<float>::infinity();
  float t_exit = std::numeric_limits<float>::infinity();
  int enter_axis = -1;
  float enter_sign = 0.0f;
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to this pair of faces cannot cross them: it misses if it starts outside them,
    // otherwise the axis sets no limit.
    if (std::abs(d[a]) < 1e-12f) {
      if (o[a] < -h[a] || o[a] > h[a]) return std::nullopt;
      continue;
    }
    // With o = -5, d = 1 and h = 0.5 the ray enters at 4.5 and leaves at 5.5 through faces -h and
    // +h, so the normal's sign is -1. A negative d swaps the two and the sign.
    float t1 = (-h[a] - o[a]) / d[a];
    float t2 = (h[a] - o[a]) / d[a];
    float sign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > t_enter) {
      t_enter = t1;
      enter_axis = a;
      enter_sign = sign;
    }
    t_exit = std::min(t_exit, t2);
    // The ray has left one slab before entering another, so it misses the box.
    if (t_enter > t_exit) return std::nullopt;
  }
  // A negative entry means the ray starts inside the box or the box lies behind it.
  if (enter_axis < 0 || t_enter < 0.0f || t_enter > max_distance) return std::nullopt;
  RaycastHit hit;
  hit.distance = t_enter;
  hit.point = ray.origin + dir * t_enter;
  glm::vec3 n_local(0.0f);
  n_local[enter_axis] = enter_sign;
  // Normals go through the inverse transpose: under a non-uniformly scaled,
  // turned parent the box is skewed and the face frame is not orthogonal.
  hit.normal = glm::normalize(glm::transpose(glm::mat3(to_local)) * n_local);
  return hit;
}

const FieldList& BoxCollider::Fields() {
  static const FieldList fields("center", &BoxCollider::center, "size", &BoxCollider::size, "isTrigger",
                                &BoxCollider::isTrigger);
  return fields;
}

std::vector<BoxCollider*> CollidersInChildren(GameObject& root) {
  std::vector<BoxCollider*> out;
  for (BoxCollider* c : root.GetComponentsInChildren<BoxCollider>())
    if (c->enabled()) out.push_back(c);
  return out;
}

}  // namespace heist
