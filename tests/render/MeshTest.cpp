// The built-in primitives have the sizes prefab authors rely on, and every
// triangle faces outwards.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace heist {
namespace {

struct Case {
  const char* name;
  glm::vec3 min, max;
  bool closed;  // faces point away from the centre of the bounds
  glm::vec3 facing{0.0f};  // flat shapes: the side they show
};

const Case kCases[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false, {0, 1, 0}},
    {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, {0, 0, -1}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
    {"cone", {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
    // 90 degrees about +Z: from (-sin 45, cos 45) to (sin 45, cos 45).
    {"sector", {-0.7071f, 0, 0}, {0.7071f, 0, 1}, false, {0, 1, 0}},
};

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MeshKind kind;
    ASSERT_TRUE(MeshKindFromName(c.name, kind));
    Mesh m = Mesh::Build(kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(lo[i], c.min[i], 1e-3f) << "axis " << i;
      EXPECT_NEAR(hi[i], c.max[i], 1e-3f) << "axis " << i;
    }
    glm::vec3 centre = (c.min + c.max) * 0.5f;
    int wrong = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      glm::vec3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                d = m.vertices[m.indices[t + 2]].position;
      // Front faces have cross(b - a, c - a) pointing away from the viewer.
      glm::vec3 shown = -glm::cross(b - a, d - a);
      glm::vec3 expected = c.closed ? (a + b + d) / 3.0f - centre : c.facing;
      if (glm::dot(shown, expected) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(MeshTest, SectorSpansItsAngle) {
  Mesh m = Mesh::Build(MeshKind::Sector, 180.0f);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  EXPECT_NEAR(lo.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hi.x, 1.0f, 1e-4f);
  EXPECT_NEAR(lo.z, 0.0f, 1e-4f);
  EXPECT_NEAR(hi.z, 1.0f, 1e-4f);
}

TEST(MeshTest, UnknownNameIsRefused) {
  MeshKind kind = MeshKind::Cone;
  EXPECT_FALSE(MeshKindFromName("torus", kind));
  EXPECT_EQ(kind, MeshKind::Cone);
}

}  // namespace
}  // namespace heist
