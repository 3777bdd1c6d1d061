/*
 * Generates the vertices and indices of the built-in primitives. Mesh::Build picks a recipe by
 * kind, and the recipes combine flat rectangles, joined rings of vertices, discs and fans. They
 * append to the one Mesh passed in and refer to vertices by index, so vertices must be added
 * before the triangles that use them. Every triangle goes through AddTriangle, which settles the
 * winding from a facing vector, so a recipe need not order its corners.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace heist {
namespace {

constexpr int kRoundSegments = 32;
constexpr int kSphereRings = 16;

// A new kind needs an entry here, with the array size raised, and a case in Mesh::Build.
constexpr std::array<std::pair<std::string_view, MeshKind>, 8> kNames = {{
    {"box", MeshKind::Box},
    {"plane", MeshKind::Plane},
    {"quad", MeshKind::Quad},
    {"sphere", MeshKind::Sphere},
    {"cylinder", MeshKind::Cylinder},
    {"capsule", MeshKind::Capsule},
    {"cone", MeshKind::Cone},
    {"sector", MeshKind::Sector},
}};

// A flat rectangle: centre, two half-axes (u to the image's right, v to its
// top) and the side it faces.
void AddRect(Mesh& m, const glm::vec3& c, const glm::vec3& u, const glm::vec3& v, const glm::vec3& n) {
  uint32_t a = m.AddVertex(c - u - v, n, {0, 0});
  uint32_t b = m.AddVertex(c + u - v, n, {1, 0});
  uint32_t d = m.AddVertex(c + u + v, n, {1, 1});
  uint32_t e = m.AddVertex(c - u + v, n, {0, 1});
  m.AddTriangle(a, b, d, n);
  m.AddTriangle(a, d, e, n);
}

void BuildBox(Mesh& m) {
  // Each half-axis also serves as a face centre, so the box spans -0.5 to 0.5. Faces share no
  // vertices (24 in all), which keeps their normals flat and gives each the whole image.
  const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
  AddRect(m, z, -x, y, {0, 0, 1});   // back, seen from +Z
  AddRect(m, -z, x, y, {0, 0, -1});  // front, seen by the default camera
  AddRect(m, x, z, y, {1, 0, 0});
  AddRect(m, -x, -z, y, {-1, 0, 0});
  AddRect(m, y, x, z, {0, 1, 0});
  AddRect(m, -y, x, -z, {0, -1, 0});
}

// A ring of vertices at height y with radius r; normals from `normal_of`.
template <typename NormalFn>
uint32_t AddRing(Mesh& m, float y, float r, float v, NormalFn normal_of) {
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  // One vertex more than there are segments: the last repeats the first position but has u = 1
  // instead of 0, so the texture does not run backwards across the closing segment. Angle 0 is +Z,
  // and i = 8 of 32 is +X.
  for (int i = 0; i <= kRoundSegments; ++i) {
    float t = static_cast<float>(i) / kRoundSegments;
    float a = t * glm::two_pi<float>();
    glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
    m.AddVertex({dir.x * r, y, dir.z * r}, normal_of(dir), {t, v});
  }
  return first;
}

// Both rings must come from AddRing, since vertex i of one is paired with vertex i of the other.
void JoinRings(Mesh& m, uint32_t lower, uint32_t upper) {
  for (uint32_t i = 0; i < kRoundSegments; ++i) {
    // The normals of two opposite corners add up to a vector that points out of this quad, which
    // is enough to choose the winding.
    glm::vec3 out = m.vertices[lower + i].normal + m.vertices[upper + i + 1].normal;
    m.AddTriangle(lower + i, lower + i + 1, upper + i + 1, out);
    m.AddTriangle(lower + i, upper + i + 1, upper + i, out);
  }
}

// A disc has its own rim vertices even where a ring already lies there, because the sharp edge
// needs two different normals.
void AddDisc(Mesh& m, float y, float r, const glm::vec3& n) {
  uint32_t centre = m.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= kRoundSegments; ++i) {
    float a = static_cast<float>(i) / kRoundSegments * glm::two_pi<float>();
    float s = std::sin(a), c = std::cos(a);
    m.AddVertex({s * r, y, c * r}, n, {0.5f + s * 0.5f, 0.5f + c * 0.5f});
  }
  for (uint32_t i = 0; i < kRoundSegments; ++i) m.AddTriangle(centre, first + i, first + i + 1, n);
}

// Rings of a sphere of radius r from latitude lat0 to lat1 (radians, -pi/2
// at the bottom), centred at height cy; v runs from v0 to v1.
void AddSphereBand(Mesh& m, float r, float cy, float lat0, float lat1, int rings, float v0, float v1) {
  uint32_t prev = 0;
  for (int k = 0; k <= rings; ++k) {
    float t = static_cast<float>(k) / rings;
    // For the full sphere with 16 rings, k = 0 is the bottom pole with radius 0, and k = 8 is
    // latitude 0, the widest ring, at v = 0.5.
    float lat = lat0 + (lat1 - lat0) * t;
    float ring_r = std::cos(lat) * r, y = std::sin(lat);
    uint32_t ring = AddRing(m, cy + y * r, ring_r, v0 + (v1 - v0) * t,
                            [&](const glm::vec3& dir) { return glm::normalize(dir * std::cos(lat) + glm::vec3{0, y, 0}); });
    if (k > 0) JoinRings(m, prev, ring);
    prev = ring;
  }
}

void BuildSector(Mesh& m, float degrees) {
  const glm::vec3 up{0, 1, 0};
  float half = glm::radians(degrees) * 0.5f;
  // About one segment per 5 degrees: 90 degrees gives 18. The minimum of two applies to narrow
  // angles; at 0 degrees the triangles have no area and AddTriangle drops them.
  int segments = std::max(2, static_cast<int>(std::ceil(degrees / 5.0f)));
  uint32_t centre = m.AddVertex({0, 0, 0}, up, {0.5f, 0.0f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i <= segments; ++i) {
    // Runs from -half to +half, so the middle of the fan points along +Z.
    float a = -half + 2.0f * half * static_cast<float>(i) / segments;
    float s = std::sin(a), c = std::cos(a);
    m.AddVertex({s, 0, c}, up, {0.5f + s * 0.5f, c});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) m.AddTriangle(centre, first + i, first + i + 1, up);
}

}  // namespace

// Matches the exact name and leaves `out` alone on a miss; MeshRenderer::meshKind relies on that
// for its fallback.
bool MeshKindFromName(std::string_view name, MeshKind& out) {
  for (const auto& [n, k] : kNames)
    if (n == name) {
      out = k;
      return true;
    }
  return false;
}

uint32_t Mesh::AddVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
  vertices.push_back({p, n, uv});
  return static_cast<uint32_t>(vertices.size() - 1);
}

// The indices must already exist in `vertices`; they are not checked.
void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
  glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  glm::vec3 cr = glm::cross(pb - pa, pc - pa);
  if (glm::dot(cr, cr) < 1e-12f) return;  // the poles of round shapes
  // The cross product has to point away from `facing`. For the plane's first triangle it is (0,
  // -1, 0) against a facing of (0, 1, 0), so the order stays; a positive dot product swaps two
  // corners.
  if (glm::dot(cr, facing) > 0.0f) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

Mesh Mesh::Build(MeshKind kind, float sector_angle_degrees) {
  Mesh m;
  const float pi2 = glm::half_pi<float>();
  switch (kind) {
    case MeshKind::Box: BuildBox(m); break;
    case MeshKind::Plane: AddRect(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0}); break;
    case MeshKind::Quad: AddRect(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); break;
    case MeshKind::Sphere: AddSphereBand(m, 0.5f, 0.0f, -pi2, pi2, kSphereRings, 0.0f, 1.0f); break;
    case MeshKind::Cylinder: {
      auto side = [](const glm::vec3& dir) { return dir; };
      uint32_t lower = AddRing(m, -0.5f, 0.5f, 0.0f, side);
      uint32_t upper = AddRing(m, 0.5f, 0.5f, 1.0f, side);
      JoinRings(m, lower, upper);
      // The caps close the open tube made by the two rings.
      AddDisc(m, 0.5f, 0.5f, {0, 1, 0});
      AddDisc(m, -0.5f, 0.5f, {0, -1, 0});
      break;
    }
    case MeshKind::Capsule: {
      // Two half spheres centred at y = -0.5 and 0.5 make the capsule 2 high, from -1 to 1. Each
      // takes a quarter of v and the 1-high side takes the middle half, matching their shares of
      // the height.
      AddSphereBand(m, 0.5f, -0.5f, -pi2, 0.0f, kSphereRings / 2, 0.0f, 0.25f);
      auto side = [](const glm::vec3& dir) { return dir; };
      uint32_t lower = AddRing(m, -0.5f, 0.5f, 0.25f, side);
      uint32_t upper = AddRing(m, 0.5f, 0.5f, 0.75f, side);
      JoinRings(m, lower, upper);
      AddSphereBand(m, 0.5f, 0.5f, 0.0f, pi2, kSphereRings / 2, 0.75f, 1.0f);
      break;
    }
    case MeshKind::Cone: {
      // The side's normal leans up by the slope of a 0.5-radius, 1-high cone.
      auto side = [](const glm::vec3& dir) { return glm::normalize(dir + glm::vec3{0, 0.5f, 0}); };
      uint32_t base = AddRing(m, 0.0f, 0.5f, 0.0f, side);
      // A ring of radius 0: its vertices share one point but keep their own normals and u, so
      // shading still varies round the tip. One triangle per segment is enough, as a second would
      // have no area.
      uint32_t apex = AddRing(m, 1.0f, 0.0f, 1.0f, side);
      for (uint32_t i = 0; i < kRoundSegments; ++i) {
        glm::vec3 out = m.vertices[base + i].normal + m.vertices[base + i + 1].normal;
        m.AddTriangle(base + i, base + i + 1, apex + i, out);
      }
      AddDisc(m, 0.0f, 0.5f, {0, -1, 0});
      break;
    }
    case MeshKind::Sector: BuildSector(m, sector_angle_degrees); break;
    case MeshKind::Count: break;
  }
  return m;
}

}  // namespace heist
