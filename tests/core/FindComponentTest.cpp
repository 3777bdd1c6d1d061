// FindComponent: the child at a name path, then its component.
#include "TestComponents.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace heist::test {
namespace {

class Marker : public ComponentOf<Marker> {
 public:
  static constexpr const char* kTypeName = "TestMarker";
};

TEST(FindComponentTest, FollowsTheChildPathThenTakesTheComponent) {
  Engine engine;
  GameObject* root = engine.CreateGameObject("Root");
  GameObject* a = engine.CreateGameObject("a", &root->transform());
  GameObject* b = engine.CreateGameObject("b", &a->transform());
  GameObject* c = engine.CreateGameObject("c", &b->transform());
  auto* deep = c->AddComponent<Recorder>();
  auto* mid = b->AddComponent<Recorder>();
  auto* probe = a->AddComponent<Marker>();

  struct Case {
    const char* path;
    Recorder* expected;
  };
  const Case cases[] = {
      {"a/b/c", deep},    {"a/b", mid},     {"a/b/./c", deep}, {"a", nullptr},  // a has no Recorder
      {"a/x/c", nullptr}, {"b/c", nullptr},                                     // not a child of the root
      {"", nullptr},                                                            // the root itself has none
  };
  for (const Case& k : cases) EXPECT_EQ(root->FindComponent<Recorder>(k.path), k.expected) << k.path;
  // From a component: relative to its own object, ".." included.
  EXPECT_EQ(probe->FindComponent<Recorder>("b/c"), deep);
  EXPECT_EQ(deep->FindComponent<Marker>("../.."), probe);
  // By object name across the scenes.
  EXPECT_EQ(engine.FindComponent<Recorder>("c"), deep);
  EXPECT_EQ(engine.FindComponent<Marker>("c"), nullptr);
  EXPECT_EQ(engine.FindComponent<Marker>("nobody"), nullptr);
}

TEST(FindComponentTest, AComponentWithoutAnObjectFindsNothing) {
  Marker loose;
  EXPECT_EQ(loose.FindComponent<Marker>("a"), nullptr);
}

}  // namespace
}  // namespace heist::test
