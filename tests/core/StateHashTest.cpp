/*
 * Checks that StateHash::Of depends on the state of the scene tree and on nothing that differs
 * between two engines. HashAfter builds the same three objects in a new engine, applies one change
 * and returns the hash. The test compares the unchanged hash with a second run, then requires a
 * different value for each listed change.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateHash.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace heist {
namespace {

// The same small tree in a fresh engine each time, then one change.
uint64_t HashAfter(const std::function<void(Engine&, GameObject& a, GameObject& b, GameObject& child)>& change) {
  Engine engine;
  engine.scenes().CreateScene("Main");
  GameObject* a = engine.CreateGameObject("a");
  GameObject* b = engine.CreateGameObject("b");
  GameObject* child = engine.CreateGameObject("child", &a->transform());
  a->transform().SetPosition({1.0f, 2.0f, 3.0f});
  // Set in local space after the parent was moved, so the child stands at (1.5, 2, 3) in the world
  // and follows any later move of a.
  child->transform().SetLocalPosition({0.5f, 0.0f, 0.0f});
  // An empty function converts to false, so passing nullptr gives the unchanged tree.
  if (change) change(engine, *a, *b, *child);
  return StateHash::Of(engine);
}

TEST(StateHashTest, EqualTreesAgreeAndEveryRecordedPropertyChangesTheHash) {
  const uint64_t base = HashAfter(nullptr);
  EXPECT_EQ(HashAfter(nullptr), base);  // another engine, the same tree
  // 64 bits at four per digit make 16 digits, so leading zeros have to be written out.
  EXPECT_EQ(StateHash::Hex(base).size(), 16u);

  struct Case {
    const char* what;
    std::function<void(Engine&, GameObject&, GameObject&, GameObject&)> change;
  };
  // The step of 1e-30 is far below any usual tolerance, so a hash that rounded positions would
  // lose it. Moving b to sibling index 0 changes only the order of the roots, from a, b to b, a.
  const Case cases[] = {
      {"a child's name", [](Engine&, GameObject&, GameObject&, GameObject& c) { c.SetName("kid"); }},
      {"an active flag", [](Engine&, GameObject&, GameObject& b, GameObject&) { b.SetActive(false); }},
      {"a world position through the parent",
       [](Engine&, GameObject& a, GameObject&, GameObject&) { a.transform().SetPosition({1.0f, 2.0f, 3.5f}); }},
      {"the smallest position step",
       [](Engine&, GameObject&, GameObject& b, GameObject&) { b.transform().SetPosition({0.0f, 1e-30f, 0.0f}); }},
      {"a rotation",
       [](Engine&, GameObject&, GameObject&, GameObject& c) { c.transform().SetLocalEulerAngles({0, 90, 0}); }},
      {"the root order",
       [](Engine&, GameObject&, GameObject& b, GameObject&) { b.transform().SetSiblingIndex(0); }},
      {"where a child hangs",
       [](Engine&, GameObject&, GameObject& b, GameObject& c) { c.transform().SetParent(&b.transform()); }},
      {"one more object", [](Engine& e, GameObject&, GameObject&, GameObject&) { e.CreateGameObject("c"); }},
      {"another scene", [](Engine& e, GameObject&, GameObject&, GameObject&) { e.scenes().CreateScene("Extra"); }},
  };
  // Starts with the unchanged hash. An insert that finds its value already present returns false,
  // so the changes must differ from one another as well as from the base.
  std::set<uint64_t> seen = {base};
  for (const Case& c : cases) {
    const uint64_t h = HashAfter(c.change);
    EXPECT_NE(h, base) << c.what;
    EXPECT_TRUE(seen.insert(h).second) << c.what << " gives the hash of an earlier change";
  }
}

}  // namespace
}  // namespace heist
