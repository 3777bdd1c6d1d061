/*
 * Checks box colliders placed through real engine transforms: ray contacts, world bounds and the
 * search for colliders in an object tree. The fixture's Box helper creates an object with a given
 * position, rotation and scale, and each test then sets the collider's local centre and size as
 * needed and compares world-space results. Most cases are tables whose expected values can be
 * worked out by hand from a unit box with half extents of 0.5. Edge rules such as grazing rays,
 * rays from inside and negative sizes are pinned down here too.
 */
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "support/AllComponents.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace heist {
namespace {

constexpr float kEps = 1e-4f;
// About 0.7071, the distance from the centre of a unit square to its corner. A unit box turned by
// 45 degrees about Y reaches this far along X and Z.
const float kHalfDiagonal = std::sqrt(0.5f);

void ExpectVec(const glm::vec3& got, const glm::vec3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kEps) << what;
  EXPECT_NEAR(got.y, want.y, kEps) << what;
  EXPECT_NEAR(got.z, want.z, kEps) << what;
}

class BoxColliderTest : public ::testing::Test {
 protected:
  // The engine owns the object and the returned collider, so the pointer is good only until the
  // object is destroyed. Euler angles are in degrees, and a parent's transform applies on top of
  // the local one.
  BoxCollider* Box(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0), const glm::vec3& scale = glm::vec3(1),
                   Transform* parent = nullptr) {
    GameObject* obj = engine.CreateGameObject("box", parent);
    obj->transform().SetLocalPosition(position);
    obj->transform().SetLocalEulerAngles(euler);
    obj->transform().SetLocalScale(scale);
    return obj->AddComponent<BoxCollider>();
  }
  Engine engine;
};

TEST_F(BoxColliderTest, RayContactsGiveThePointDistanceAndFaceNormal) {
  struct Case {
    const char* name;
    glm::vec3 position, euler, scale;
    Ray ray;
    float max_distance;
    std::optional<glm::vec3> point;  // none: no contact
    float distance;
    glm::vec3 normal;
  };
  // Distances are world lengths, not multiples of the direction: with direction (0, 0, 3) the
  // front face is still 4.5 away, not 1.5. The limit is inclusive, so 4.5 hits and 4.4 does not. A
  // ray starting inside gives no contact. Scale (2, 1, 4) makes half extents 1, 0.5 and 2, so a
  // ray from z = -10 travels 8. In the rotated case the face at z = 0.2 lies at x = 0.2 - 0.7071 =
  // -0.507, a distance of 4.493.
  const Case cases[] = {
      {"front face", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, 1}}, 10, glm::vec3(0, 0, -0.5f), 4.5f, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, 3}}, 10, glm::vec3(0, 0, -0.5f), 4.5f,
       {0, 0, -1}},
      {"from above", {1, 0, 2}, {0, 0, 0}, {1, 1, 1}, {{1.25f, 5, 2}, {0, -1, 0}}, 10, glm::vec3(1.25f, 0.5f, 2), 4.5f, {0, 1, 0}},
      {"exactly at max distance", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, 1}}, 4.5f, glm::vec3(0, 0, -0.5f), 4.5f,
       {0, 0, -1}},
      {"short of max distance", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, 1}}, 4.4f, std::nullopt, 0, {}},
      {"pointing away", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, -1}}, 10, std::nullopt, 0, {}},
      {"passing beside", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0.6f, 0, -5}, {0, 0, 1}}, 10, std::nullopt, 0, {}},
      {"from inside", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0.1f, 0, 0}, {1, 0, 0}}, 10, std::nullopt, 0, {}},
      {"zero direction", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{0, 0, -5}, {0, 0, 0}}, 10, std::nullopt, 0, {}},
      {"scaled box, long side", {0, 0, 0}, {0, 0, 0}, {2, 1, 4}, {{0, 0, -10}, {0, 0, 1}}, 20, glm::vec3(0, 0, -2), 8, {0, 0, -1}},
      {"scaled box, short side", {0, 0, 0}, {0, 0, 0}, {2, 1, 4}, {{-10, 0, 1}, {1, 0, 0}}, 20, glm::vec3(-1, 0, 1), 9, {-1, 0, 0}},
      // +45 about Y: the local -X face runs from (-0.707, 0) to (0, 0.707) in X-Z.
      {"rotated box", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {{-5, 0, 0.2f}, {1, 0, 0}}, 10,
       glm::vec3(0.2f - kHalfDiagonal, 0, 0.2f), 5 - kHalfDiagonal + 0.2f, {-kHalfDiagonal, 0, kHalfDiagonal}},
      {"rotated box, missed corner", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {{-5, 0, 0.72f}, {1, 0, 0}}, 10, std::nullopt, 0, {}},
      // Parallel rays exactly on a face plane graze it and count as contacts.
      {"parallel on +X face", {2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{2.5f, 0, -5}, {0, 0, 1}}, 10, glm::vec3(2.5f, 0, -0.5f), 4.5f,
       {0, 0, -1}},
      {"parallel on top face", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{-5, 0.5f, 0}, {1, 0, 0}}, 10, glm::vec3(-0.5f, 0.5f, 0), 4.5f,
       {-1, 0, 0}},
      {"parallel just outside", {2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {{2.5001f, 0, -5}, {0, 0, 1}}, 10, std::nullopt, 0, {}},
  };
  for (const Case& c : cases) {
    BoxCollider* box = Box(c.position, c.euler, c.scale);
    auto hit = box->Raycast(c.ray, c.max_distance);
    // Asserted, not just expected, because the expected point is dereferenced below whenever there
    // is a hit.
    ASSERT_EQ(hit.has_value(), c.point.has_value()) << c.name;
    if (hit) {
      ExpectVec(hit->point, *c.point, c.name);
      EXPECT_NEAR(hit->distance, c.distance, kEps) << c.name;
      ExpectVec(hit->normal, c.normal, c.name);
    }
    // Takes the case's object out of the engine together with its collider; the box pointer must
    // not be used after this.
    engine.DestroyAndDetach(box->gameObject());
  }
}

TEST_F(BoxColliderTest, OffsetCentreAndSizeMoveTheContact) {
  BoxCollider* box = Box({0, 0, 0}, {0, 90, 0});
  box->center = {0, 0, 1};  // local +Z is world +X after the turn
  box->size = {1, 2, 1};
  // The centre moves to world x = 1, so the box spans x from 0.5 to 1.5, and size 2 makes it reach
  // y = 1. The ray at y = 0.9 would pass over a box of height 1, so a hit shows that the size is
  // applied; the one at 1.1 below passes over this box as well.
  auto hit = box->Raycast({{5, 0.9f, 0}, {-1, 0, 0}}, 10);
  ASSERT_TRUE(hit);
  ExpectVec(hit->point, {1.5f, 0.9f, 0}, "offset centre");
  ExpectVec(hit->normal, {1, 0, 0}, "offset centre");
  EXPECT_FALSE(box->Raycast({{5, 1.1f, 0}, {-1, 0, 0}}, 10));
}

TEST_F(BoxColliderTest, NormalStaysPerpendicularToTheFaceUnderASkewingParent) {
  // A turned child of a non-uniformly scaled parent is a skewed box: its
  // faces are no longer at right angles, and the normal must follow the face.
  GameObject* parent = engine.CreateGameObject("stretch");
  parent->transform().SetLocalScale({3, 1, 1});
  BoxCollider* box = Box({0, 0, 0}, {0, 45, 0}, {1, 1, 1}, &parent->transform());
  // After the 45-degree turn an edge of the box points straight at this ray, so either adjoining
  // face is a valid answer. The checks below accept both.
  auto hit = box->Raycast({{0, 0, -10}, {0, 0, 1}}, 20);
  ASSERT_TRUE(hit);
  // Edges of the box in the world, scale and skew included; the face hit is
  // one of the two that look towards -Z.
  glm::mat4 m = box->transform()->localToWorldMatrix();
  // The fourth component is 0, so the matrix applies rotation, scale and skew to these directions
  // but no translation.
  glm::vec3 across_y = glm::vec3(m * glm::vec4(0, 1, 0, 0));
  glm::vec3 along_x = glm::vec3(m * glm::vec4(1, 0, 0, 0));
  glm::vec3 along_z = glm::vec3(m * glm::vec4(0, 0, 1, 0));
  EXPECT_NEAR(glm::dot(hit->normal, across_y), 0.0f, kEps);
  // A face's normal is at right angles to both edges that span it: the X face is spanned by Y and
  // Z, the Z face by X and Y. Here the X edge becomes (2.12, 0, -0.71) and the Z edge (2.12, 0,
  // 0.71). Reusing the reversed Z edge as the Z face's normal would give (-0.95, 0, -0.32), whose
  // dot product with the X edge is about -1.79. The true normal is (-0.32, 0, -0.95), which gives
  // 0.
  bool on_x_face = std::abs(glm::dot(hit->normal, along_z)) < kEps;
  bool on_z_face = std::abs(glm::dot(hit->normal, along_x)) < kEps;
  EXPECT_TRUE(on_x_face || on_z_face) << hit->normal.x << " " << hit->normal.z;
  EXPECT_NEAR(glm::length(hit->normal), 1.0f, kEps);
  EXPECT_LT(hit->normal.z, 0.0f);
}

TEST_F(BoxColliderTest, WorldBoundsEncloseTheTurnedScaledBox) {
  struct Case {
    const char* name;
    glm::vec3 position, euler, scale, center, size;
    glm::vec3 min, max;
  };
  // Bounds are axis-aligned in the world. Turning by 90 degrees about Y swaps the X and Z extents:
  // scale (2, 1, 4) gives half extents 1, 0.5, 2, which become 2, 0.5, 1. A centre at local z = 2
  // moves to x = 2, hence 1.5 to 2.5. A size of -2 still gives a minimum below the maximum.
  const Case cases[] = {
      {"plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0.5f, 1.5f, 2.5f}, {1.5f, 2.5f, 3.5f}},
      {"turned 45", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-kHalfDiagonal, -0.5f, -kHalfDiagonal},
       {kHalfDiagonal, 0.5f, kHalfDiagonal}},
      {"turned 90 with offset centre", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 2}, {1, 1, 1}, {1.5f, -0.5f, -0.5f},
       {2.5f, 0.5f, 0.5f}},
      {"scaled then turned", {0, 0, 0}, {0, 90, 0}, {2, 1, 4}, {0, 0, 0}, {1, 1, 1}, {-2, -0.5f, -1}, {2, 0.5f, 1}},
      {"negative size", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-2, 1, 1}, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    BoxCollider* box = Box(c.position, c.euler, c.scale);
    box->center = c.center;
    box->size = c.size;
    Bounds b = box->bounds();
    ExpectVec(b.min, c.min, c.name);
    ExpectVec(b.max, c.max, c.name);
    engine.DestroyAndDetach(box->gameObject());
  }
}

TEST_F(BoxColliderTest, NegativeSizeIsTheSameBox) {
  BoxCollider* box = Box({0, 0, 0});
  box->size = {-1, -1, -1};
  // With a size of -1 the two sides of each axis come out in reverse order. A ray running exactly
  // along x = 0.5 is a contact only if they are put in order before the comparison.
  auto hit = box->Raycast({{0.5f, 0, -5}, {0, 0, 1}}, 10);  // parallel, on the face
  ASSERT_TRUE(hit);
  ExpectVec(hit->normal, {0, 0, -1}, "negative size");
}

TEST_F(BoxColliderTest, CollidersInChildrenSkipsInactiveBranchesAndDisabledColliders) {
  GameObject* root = engine.CreateGameObject("root");
  auto* at_root = root->AddComponent<BoxCollider>();
  GameObject* a = engine.CreateGameObject("a", &root->transform());
  auto* in_a = a->AddComponent<BoxCollider>();
  GameObject* a_child = engine.CreateGameObject("a1", &a->transform());
  auto* in_a_child = a_child->AddComponent<BoxCollider>();
  GameObject* off = engine.CreateGameObject("off", &root->transform());
  off->AddComponent<BoxCollider>();
  GameObject* under_off = engine.CreateGameObject("under", &off->transform());
  under_off->AddComponent<BoxCollider>();
  // Deactivating this object also takes out the child below it, whose own active flag is left
  // alone.
  off->SetActive(false);
  GameObject* b = engine.CreateGameObject("b", &root->transform());
  auto* disabled = b->AddComponent<BoxCollider>();
  // Disabling affects this one collider; the second collider added to the same object must still
  // be found.
  disabled->SetEnabled(false);
  auto* second_on_b = b->AddComponent<BoxCollider>();

  // The order is part of the check: an object comes before its children, and a whole branch is
  // finished before the next sibling, so the child of a precedes the collider on b.
  EXPECT_EQ(CollidersInChildren(*root), (std::vector<BoxCollider*>{at_root, in_a, in_a_child, second_on_b}));
  EXPECT_EQ(CollidersInChildren(*a), (std::vector<BoxCollider*>{in_a, in_a_child}));
  // An inactive starting object gives an empty result; the search does not exempt its own root.
  EXPECT_TRUE(CollidersInChildren(*off).empty());
}

}  // namespace
}  // namespace heist
