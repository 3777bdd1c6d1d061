#pragma once
// CPU geometry of the built-in primitives every visible model is made of.
// Vertices carry position, normal and uv (v = 0 at the bottom of an image).
// Triangles are wound counter-clockwise as seen from their front side on
// screen, which in this left-handed world means cross(b - a, c - a) points
// away from the viewer.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace heist {

enum class MeshKind { Box, Plane, Quad, Sphere, Cylinder, Capsule, Cone, Sector, Count };

// "box", "plane" ...; false for an unknown name.
bool MeshKindFromName(std::string_view name, MeshKind& out);

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
};

class Mesh {
 public:
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;

  // Unit-sized primitives centred as their names promise. A sector is a
  // flat fan of radius 1 on X-Z from the origin, centred on +Z.
  static Mesh Build(MeshKind kind, float sector_angle_degrees = 90.0f);

  // Adds a triangle, fixing its winding to face along `facing`.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing);
  uint32_t AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace heist
