/*
 * Checks Transform's rotation conventions, parent and child maths, hierarchy edits and the world
 * pose it keeps between reads. The simpler tests compare against values worked out by hand. The
 * tests of the kept pose first read it, then change something, and compare the new reading with
 * one composed from local values alone, so a stale result cannot agree with itself. Vectors and
 * matrices are compared within a tolerance because the rotations are computed in floats.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace heist {
namespace {

// Compares each component by absolute difference, so eps is in the units of the values and does
// not grow with them.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// Fixes the sign of a turn: +Z goes to +X, and so +X goes to -Z. A turn the other way would flip
// both.
TEST(TransformTest, PlusNinetyAboutUpTurnsForwardIntoRight) {
  Engine engine;
  Transform& t = engine.CreateGameObject("T")->transform();
  t.SetEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(t.right(), {0, 0, -1}));
  EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
}

TEST(TransformTest, EulerOrderIsZThenXThenY) {
  // Z 90 first turns +X into +Y; X 90 then turns +Y into +Z; Y 90 then turns +Z into +X.
  glm::quat q = QuatFromEuler({90, 90, 90});
  // The result tells the orders apart: applied as Y, X, Z, the same angles would take +X to -Z,
  // then +Y, then -X.
  EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), {1, 0, 0}));
}

// Compares turned axes, not angles, because different Euler triples can describe one rotation. Two
// axes are enough, as they fix the third.
TEST(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 135, 300}, {350, 5, 10}};
  for (const auto& e : cases) {
    glm::quat q = QuatFromEuler(e);
    glm::quat back = QuatFromEuler(EulerFromQuat(q));
    EXPECT_TRUE(Near(back * glm::vec3(0, 0, 1), q * glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(back * glm::vec3(1, 0, 0), q * glm::vec3(1, 0, 0)));
  }
  // Here the angles themselves must come back; the wider tolerance is in degrees.
  EXPECT_TRUE(Near(EulerFromQuat(QuatFromEuler({10, 20, 30})), {10, 20, 30}, 1e-3f));
}

TEST(TransformTest, WorldAndLocalFollowTheParent) {
  Engine engine;
  GameObject* parent = engine.CreateGameObject("P");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = engine.CreateGameObject("C", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // Scale, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the parent's turn makes it (2, 0,
  // 0), and its position gives (12, 0, 0).
  EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(glm::vec3(child->transform().worldToLocalMatrix() * glm::vec4(12, 0, 0, 1)), {0, 0, 0}));

  child->transform().SetPosition({10, 0, 4});
  // The world offset from the parent is (0, 0, 4). Undoing the turn and the scale of 2 leaves a
  // length of 2 along local x. This check takes either sign; the world position read next settles
  // it.
  EXPECT_TRUE(Near(child->transform().localPosition(), {2, 0, 0}, 1e-4f) ||
              Near(child->transform().localPosition(), {-2, 0, 0}, 1e-4f));
  EXPECT_TRUE(Near(child->transform().position(), {10, 0, 4}));
}

TEST(TransformTest, SetParentKeepsWorldPoseWhenAsked) {
  Engine engine;
  GameObject* a = engine.CreateGameObject("A");
  a->transform().SetPosition({5, 0, 0});
  GameObject* b = engine.CreateGameObject("B");
  b->transform().SetPosition({1, 2, 3});
  // By default the world pose stays and the local one is recomputed: (1, 2, 3) less (5, 0, 0) is
  // (-4, 2, 3). With false, as below, the local values stay and become the world pose once there
  // is no parent.
  b->transform().SetParent(&a->transform());
  EXPECT_TRUE(Near(b->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(b->transform().localPosition(), {-4, 2, 3}));
  b->transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(b->transform().position(), {-4, 2, 3}));
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 2);
}

// Putting a under its own child would close a loop, and walks up the parents would never end. The
// call must leave both links as they were.
TEST(TransformTest, SetParentRefusesCycles) {
  Engine engine;
  GameObject* a = engine.CreateGameObject("A");
  GameObject* b = engine.CreateGameObject("B", &a->transform());
  a->transform().SetParent(&b->transform());
  EXPECT_EQ(b->transform().parent(), &a->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(TransformTest, ChildrenKeepSiblingOrderAndAreFoundByName) {
  Engine engine;
  GameObject* root = engine.CreateGameObject("R");
  for (const char* n : {"a", "b", "c"}) engine.CreateGameObject(n, &root->transform());
  Transform& r = root->transform();
  // Moving c to the front shifts the others back, giving c, a, b. The indices checked below rely
  // on this order.
  r.GetChild(2)->SetAsFirstSibling();
  EXPECT_EQ(r.GetChild(0)->gameObject().name(), "c");
  EXPECT_EQ(r.GetChild(1)->gameObject().name(), "a");
  EXPECT_EQ(r.Find("b")->GetSiblingIndex(), 2);
  engine.CreateGameObject("deep", r.Find("a"));
  EXPECT_EQ(r.Find("a/deep")->gameObject().name(), "deep");
  // A path goes down by name at each slash, and ".." goes back up to the parent.
  EXPECT_EQ(r.Find("a/deep/..")->gameObject().name(), "a");
  EXPECT_EQ(r.Find("missing"), nullptr);
  // An index past the end gives null, as does a name that is not found.
  EXPECT_EQ(r.GetChild(7), nullptr);
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
  Engine engine;
  Transform& t = engine.CreateGameObject("Cam")->transform();
  t.SetPosition({0, 10, -10});
  t.LookAt({0, 0, 0});
  EXPECT_TRUE(Near(t.forward(), glm::normalize(glm::vec3(0, -10, 10))));
  EXPECT_TRUE(Near(t.right(), {1, 0, 0}));
  t.SetPosition({0, 10, 0});
  t.LookAt({0, 0, 0});  // straight down: still a valid rotation
  // Only forward is checked here: looking straight down, the target alone does not decide the turn
  // about the line of sight.
  EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
}

// World poses are kept between calls: each case reads the leaf's pose (so a
// kept one exists), changes something above or at it, and compares the
// leaf against the pose composed by hand from the local values.
struct PoseChange {
  const char* what;
  // A plain function pointer is enough because the cases capture nothing. The engine is passed for
  // the case that has to create another object.
  void (*change)(Engine&, Transform& top, Transform& mid, Transform& leaf);
};

// Builds the expected world matrix from local values only, so it does not depend on any kept pose.
// The chain is gathered from leaf to root and multiplied in reverse, which puts the root's matrix
// leftmost and applies it last.
glm::mat4 Composed(const Transform& leaf) {
  glm::mat4 m(1.0f);
  std::vector<const Transform*> chain;
  for (const Transform* t = &leaf; t; t = t->parent()) chain.push_back(t);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform& t = **it;
    m = m * glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
        glm::scale(glm::mat4(1.0f), t.localScale());
  }
  return m;
}

bool NearMat(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    if (!glm::all(glm::epsilonEqual(a[c], b[c], 1e-3f))) return false;
  return true;
}

// Every case gets its own engine and the same three-level chain, so one change cannot hide
// another.
TEST(TransformTest, KeptWorldPoseFollowsEveryChangeAbove) {
  const PoseChange cases[] = {
      {"top_moved", [](Engine&, Transform& top, Transform&, Transform&) { top.SetLocalPosition({5, -2, 7}); }},
      {"top_turned", [](Engine&, Transform& top, Transform&, Transform&) { top.SetLocalEulerAngles({0, 90, 30}); }},
      {"top_rotation_set",
       [](Engine&, Transform& top, Transform&, Transform&) { top.SetLocalRotation(QuatFromEuler({20, 0, 0})); }},
      {"top_scaled", [](Engine&, Transform& top, Transform&, Transform&) { top.SetLocalScale({2, 3, 0.5f}); }},
      {"mid_world_position_set", [](Engine&, Transform&, Transform& mid, Transform&) { mid.SetPosition({-4, 1, 2}); }},
      {"mid_world_rotation_set",
       [](Engine&, Transform&, Transform& mid, Transform&) { mid.SetRotation(QuatFromEuler({0, 45, 0})); }},
      {"mid_looks_at", [](Engine&, Transform&, Transform& mid, Transform&) { mid.LookAt({3, 3, 3}); }},
      {"mid_reparented_to_a_moved_root",
       [](Engine& e, Transform&, Transform& mid, Transform&) {
         Transform& other = e.CreateGameObject("other")->transform();
         other.SetLocalPosition({0, 10, 0});
         other.SetLocalEulerAngles({0, 0, 90});
         (void)other.position();
         // The new parent's pose has already been read, so it is kept too. Passing false leaves
         // mid's local values alone, and the leaf's world pose has to change.
         mid.SetParent(&other, false);
       }},
      {"mid_made_a_root", [](Engine&, Transform&, Transform& mid, Transform&) { mid.SetParent(nullptr, false); }},
      {"leaf_moved_while_kept", [](Engine&, Transform&, Transform&, Transform& leaf) { leaf.SetLocalPosition({0, 0, 9}); }},
  };
  for (const PoseChange& c : cases) {
    Engine engine;
    Transform& top = engine.CreateGameObject("top")->transform();
    Transform& mid = engine.CreateGameObject("mid", &top)->transform();
    Transform& leaf = engine.CreateGameObject("leaf", &mid)->transform();
    top.SetLocalPosition({1, 2, 3});
    top.SetLocalEulerAngles({0, 30, 0});
    mid.SetLocalPosition({0, 0, 4});
    mid.SetLocalScale({2, 2, 2});
    leaf.SetLocalPosition({1, 0, 0});
    leaf.SetLocalEulerAngles({10, 0, 0});
    // Fill every kept value first.
    (void)leaf.localToWorldMatrix();
    (void)leaf.worldToLocalMatrix();
    (void)leaf.rotation();
    (void)leaf.lossyScale();
    const uint64_t version = leaf.version();
    c.change(engine, top, mid, leaf);
    // The version must differ before any pose is read again, so a caller can compare versions to
    // learn that its copy is out of date.
    EXPECT_NE(leaf.version(), version) << c.what;
    const glm::mat4 want = Composed(leaf);
    EXPECT_TRUE(NearMat(leaf.localToWorldMatrix(), want)) << c.what;
    EXPECT_TRUE(NearMat(leaf.worldToLocalMatrix(), glm::inverse(want))) << c.what;
    // Column 3 of the matrix holds the translation, which is the leaf's world position.
    EXPECT_TRUE(Near(leaf.position(), glm::vec3(want[3]), 1e-3f)) << c.what;
    EXPECT_TRUE(Near(leaf.TransformPoint({0, 0, 1}), glm::vec3(want * glm::vec4(0, 0, 1, 1)), 1e-3f)) << c.what;
    EXPECT_TRUE(Near(leaf.InverseTransformPoint(glm::vec3(want[3])), {0, 0, 0}, 1e-3f)) << c.what;
    glm::quat rot = leaf.localRotation();
    // Each parent's rotation goes on the left. Scale is left out on purpose: with top scaled by
    // (2, 3, 0.5), the matrix's z column would tilt about 47 degrees instead of the leaf's 10.
    for (const Transform* t = leaf.parent(); t; t = t->parent()) rot = t->localRotation() * rot;
    EXPECT_TRUE(Near(leaf.forward(), rot * glm::vec3(0, 0, 1), 1e-3f)) << c.what;
    // The expected scale is the plain product per component, (4, 6, 1) in the top_scaled case. The
    // parent is tested for null because one case makes mid a root.
    glm::vec3 scale = leaf.localScale() * mid.localScale() * (mid.parent() ? mid.parent()->localScale() : glm::vec3(1));
    EXPECT_TRUE(Near(leaf.lossyScale(), scale, 1e-3f)) << c.what;
  }
}

// Reads, setting a value it already has and moves beside it leave the
// version alone; a change while the pose is already stale counts once
// and still differs from the last reading taken with a fresh pose.
TEST(TransformTest, VersionStaysWhileTheWorldPoseStays) {
  Engine engine;
  Transform& top = engine.CreateGameObject("top")->transform();
  Transform& leaf = engine.CreateGameObject("leaf", &top)->transform();
  Transform& other = engine.CreateGameObject("other")->transform();
  leaf.SetLocalPosition({1, 0, 0});
  (void)leaf.localToWorldMatrix();
  const uint64_t kept = leaf.version();
  (void)leaf.position();
  (void)leaf.worldToLocalMatrix();
  leaf.SetLocalPosition({1, 0, 0});
  leaf.SetLocalScale({1, 1, 1});
  other.SetLocalPosition({0, 5, 0});
  EXPECT_EQ(leaf.version(), kept);

  // Two changes with no read between them: the second finds the pose already stale, yet the
  // version must still differ from kept.
  top.SetLocalPosition({0, 2, 0});
  leaf.SetLocalPosition({3, 0, 0});
  const uint64_t moved = leaf.version();
  EXPECT_NE(moved, kept);
  // Both changes must show: 3 from the leaf and 2 from top. The read also makes the pose fresh
  // again, so the next move of top starts from a kept pose.
  EXPECT_TRUE(Near(leaf.position(), {3, 2, 0}));
  top.SetLocalPosition({0, 4, 0});
  EXPECT_NE(leaf.version(), moved);
}

// Sibling order is no part of the pose. Child a moves from index 0 to 1 and stays at (0, 1, 0)
// plus (2, 0, 0).
TEST(TransformTest, SiblingMovesKeepTheWorldPose) {
  Engine engine;
  Transform& top = engine.CreateGameObject("top")->transform();
  top.SetLocalPosition({0, 1, 0});
  Transform& a = engine.CreateGameObject("a", &top)->transform();
  engine.CreateGameObject("b", &top);
  a.SetLocalPosition({2, 0, 0});
  const glm::vec3 before = a.position();
  a.SetAsLastSibling();
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  EXPECT_TRUE(Near(a.position(), before));
  EXPECT_TRUE(Near(before, {2, 1, 0}));
}

}  // namespace
}  // namespace heist
