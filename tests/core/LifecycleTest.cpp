/*
 * Checks when the engine calls component hooks, by letting Recorder components append hook names
 * to a shared list and comparing that list with the expected order. The fixture owns the list and
 * the engine and steps it one sixtieth of a second at a time. Awake and OnEnable come at once when
 * a component joins an active object, while Start, Update and LateUpdate wait for a frame. Tests
 * of the running state therefore call Frame first, and some then clear the list so that only the
 * later calls are compared.
 */
#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace heist {
namespace {

using test::Recorder;
using Calls = std::vector<std::string>;

struct Spawner : ComponentOf<Spawner> {
  static constexpr const char* kTypeName = "TestSpawner";
  Calls* calls = nullptr;
  bool done = false;
  void Update() override {
    // Without this flag a further Recorder would be added on every frame.
    if (done) return;
    done = true;
    // Adds to the very object whose components are being updated, so the component list grows
    // during the walk.
    gameObject()->AddComponent<Recorder>(calls, "new");
  }
};

struct Thrower : ComponentOf<Thrower> {
  static constexpr const char* kTypeName = "TestThrower";
  void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  Calls calls;  // outlives the engine, whose shutdown still reports hooks
  Engine engine;
  void Frame() { engine.Frame(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  GameObject* obj = engine.CreateGameObject("A");
  obj->AddComponent<Recorder>(&calls);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable"}));  // at once, before any frame
  Frame();
  Frame();
  // Start appears once, in the first frame and ahead of that frame's Update. The second frame adds
  // only Update and LateUpdate.
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsRunInSceneThenHierarchyThenComponentOrder) {
  GameObject* a = engine.CreateGameObject("A");
  GameObject* child = engine.CreateGameObject("C", &a->transform());
  GameObject* b = engine.CreateGameObject("B");
  a->AddComponent<Recorder>(&calls, "a1");
  a->AddComponent<Recorder>(&calls, "a2");
  child->AddComponent<Recorder>(&calls, "c");
  b->AddComponent<Recorder>(&calls, "b");
  Frame();
  // Drops the entries of waking and of the first frame, so that just one steady frame is compared.
  calls.clear();
  Frame();
  // The child c comes before b although b's object is also a root, because the whole tree under A
  // is walked before the next root. Every Update is done before the first LateUpdate.
  EXPECT_EQ(calls, (Calls{"a1.Update", "a2.Update", "c.Update", "b.Update", "a1.LateUpdate", "a2.LateUpdate",
                          "c.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivatedInHierarchy) {
  GameObject* parent = engine.CreateGameObject("P");
  parent->SetActive(false);
  GameObject* child = engine.CreateGameObject("C", &parent->transform());
  auto* rec = child->AddComponent<Recorder>(&calls);
  // The child's own flag stays true while its parent is off. It is the state in the hierarchy that
  // decides whether hooks run.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(calls.empty());
  Frame();
  EXPECT_EQ(rec->updates, 0);

  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable"}));
  // Going off and on again brings OnDisable and OnEnable, but no second Awake.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "OnDisable", "OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateButKeepsObject) {
  GameObject* obj = engine.CreateGameObject("A");
  auto* rec = obj->AddComponent<Recorder>(&calls);
  Frame();
  rec->SetEnabled(false);
  Frame();
  // The count stays at the 1 from the first frame, and goes on to 2 only after the component is
  // enabled again.
  EXPECT_EQ(rec->updates, 1);
  EXPECT_EQ(calls.back(), "OnDisable");
  rec->SetEnabled(true);
  Frame();
  EXPECT_EQ(rec->updates, 2);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* obj = engine.CreateGameObject("Doomed");
  GameObject* child = engine.CreateGameObject("Child", &obj->transform());
  obj->AddComponent<Recorder>(&calls, "p");
  child->AddComponent<Recorder>(&calls, "c");
  Frame();
  calls.clear();

  // Called between frames, this only marks the object. The hooks wait for the end of the next
  // frame, so the list is still empty just below.
  engine.Destroy(obj);
  EXPECT_TRUE(obj->destroyed());
  EXPECT_EQ(obj->name(), "Doomed");  // still alive until the frame ends
  EXPECT_TRUE(calls.empty());
  Frame();  // destroyed objects no longer update; removed at the end
  // OnDisable goes through the whole tree, parent first, before any OnDestroy. No Update appears,
  // although a whole frame has run.
  EXPECT_EQ(calls, (Calls{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyAndDetachRemovesFromParentAtOnce) {
  GameObject* parent = engine.CreateGameObject("P");
  GameObject* child = engine.CreateGameObject("C", &parent->transform());
  child->AddComponent<Recorder>(&calls);
  // Unlike plain Destroy, this calls OnDisable and cuts the link to the parent immediately. Only
  // OnDestroy is left for the end of the frame.
  engine.DestroyAndDetach(child);
  EXPECT_EQ(parent->transform().childCount(), 0);
  EXPECT_EQ(calls.back(), "OnDisable");
  Frame();
  EXPECT_EQ(calls.back(), "OnDestroy");
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
  GameObject* obj = engine.CreateGameObject("A");
  auto* rec = obj->AddComponent<Recorder>(&calls);
  engine.Destroy(rec);
  // Lookups stop finding the component as soon as it is marked, before the frame that removes it.
  EXPECT_EQ(obj->GetComponent<Recorder>(), nullptr);
  Frame();
  EXPECT_TRUE(obj->components().empty());
  // The component was destroyed before its first frame, so there is no Start and no Update between
  // OnEnable and OnDisable.
  EXPECT_EQ(calls, (Calls{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  GameObject* obj = engine.CreateGameObject("A");
  obj->AddComponent<Spawner>()->calls = &calls;
  Frame();
  // The new component wakes inside the Spawner's Update, but its Start, Update and LateUpdate all
  // wait for the following frame.
  EXPECT_EQ(calls, (Calls{"new.Awake", "new.OnEnable"}));  // no LateUpdate before Start
  Frame();
  EXPECT_EQ(calls, (Calls{"new.Awake", "new.OnEnable", "new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndFrameGoesOn) {
  // This root is created before the Recorder's and so updates first. The Recorder can reach an
  // update count of 1 only if the exception did not end the walk.
  engine.CreateGameObject("T")->AddComponent<Thrower>();
  auto* rec = engine.CreateGameObject("R")->AddComponent<Recorder>();
  Frame();
  EXPECT_EQ(rec->updates, 1);
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjects) {
  GameObject* a = engine.CreateGameObject("Target");
  EXPECT_EQ(engine.Find("Target"), a);
  a->SetActive(false);
  // Find passes over inactive objects, so a caller that switches an object off has to keep its
  // pointer to reach it again.
  EXPECT_EQ(engine.Find("Target"), nullptr);
}

TEST_F(LifecycleTest, GetComponentInChildrenHonoursActivation) {
  GameObject* root = engine.CreateGameObject("R");
  GameObject* c1 = engine.CreateGameObject("C1", &root->transform());
  GameObject* c2 = engine.CreateGameObject("C2", &root->transform());
  auto* r1 = c1->AddComponent<Recorder>();
  auto* r2 = c2->AddComponent<Recorder>();
  c1->SetActive(false);
  // C1 comes first in child order but is inactive, so the default search moves on to C2. With
  // true, inactive objects count and C1 wins; the list versions give 1 and 2 in the same way.
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r2);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r1);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

}  // namespace
}  // namespace heist
