#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

namespace heist {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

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
  EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), {1, 0, 0}));
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 135, 300}, {350, 5, 10}};
  for (const auto& e : cases) {
    glm::quat q = QuatFromEuler(e);
    glm::quat back = QuatFromEuler(EulerFromQuat(q));
    EXPECT_TRUE(Near(back * glm::vec3(0, 0, 1), q * glm::vec3(0, 0, 1)));
    EXPECT_TRUE(Near(back * glm::vec3(1, 0, 0), q * glm::vec3(1, 0, 0)));
  }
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
  EXPECT_TRUE(Near(child->transform().position(), {12, 0, 0}));
  EXPECT_TRUE(Near(child->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(glm::vec3(child->transform().worldToLocalMatrix() * glm::vec4(12, 0, 0, 1)), {0, 0, 0}));

  child->transform().SetPosition({10, 0, 4});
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
  b->transform().SetParent(&a->transform());
  EXPECT_TRUE(Near(b->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(Near(b->transform().localPosition(), {-4, 2, 3}));
  b->transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(b->transform().position(), {-4, 2, 3}));
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 2);
}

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
  r.GetChild(2)->SetAsFirstSibling();
  EXPECT_EQ(r.GetChild(0)->gameObject().name(), "c");
  EXPECT_EQ(r.GetChild(1)->gameObject().name(), "a");
  EXPECT_EQ(r.Find("b")->GetSiblingIndex(), 2);
  engine.CreateGameObject("deep", r.Find("a"));
  EXPECT_EQ(r.Find("a/deep")->gameObject().name(), "deep");
  EXPECT_EQ(r.Find("a/deep/..")->gameObject().name(), "a");
  EXPECT_EQ(r.Find("missing"), nullptr);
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
  EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
}

}  // namespace
}  // namespace heist
