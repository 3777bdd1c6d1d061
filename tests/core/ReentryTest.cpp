// Hooks that change the tree, the scene list, the task list or the frame
// hooks while the engine is walking them.
#include "TestComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace heist {
namespace {

using test::Recorder;
using Calls = std::vector<std::string>;

// Moves its object under `target` (or detaches and destroys it) from the
// chosen hook.
struct Leaver : ComponentOf<Leaver> {
  static constexpr const char* kTypeName = "TestLeaver";
  // The default suits the activation test; the deactivation test has to choose OnDisable itself.
  enum class When { Awake, OnDisable } when = When::Awake;
  Transform* target = nullptr;  // none: DestroyAndDetach instead
  void Awake() override {
    if (when == When::Awake) Leave();
  }
  void OnDisable() override {
    if (when == When::OnDisable) Leave();
  }
  // Either branch takes the object out of its parent's child list, and does so while SetActive on
  // the parent is still going through that list.
  void Leave() {
    if (target) transform()->SetParent(target);
    else engine().DestroyAndDetach(gameObject());
  }
};

class ReentryTest : public ::testing::Test {
 protected:
  void Frame() { engine.Frame(1.0f / 60.0f); }
  // Declared before the engine and so destroyed after it. Recorders hold a pointer to this list
  // and may still write to it while the engine shuts down.
  Calls calls;
  Engine engine;
};

TEST_F(ReentryTest, ChildLeavingDuringItsParentsActivationDoesNotHideItsSibling) {
  for (bool detach : {false, true}) {
    SCOPED_TRACE(detach ? "destroy and detach" : "reparent");
    GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
    GameObject* parent = engine.CreateGameObject("P");
    // With the parent off, the Leaver added below does not wake yet. Its Awake runs inside
    // SetActive(true), in the middle of the walk over the children.
    parent->SetActive(false);
    auto leaver = std::make_unique<Leaver>();
    leaver->target = detach ? nullptr : &elsewhere->transform();
    engine.CreateGameObject("A", &parent->transform())->AddComponent(std::move(leaver));
    GameObject* b = engine.CreateGameObject("B", &parent->transform());
    auto* rec = b->AddComponent<Recorder>();

    // A leaves while it is being woken, which moves B from place 1 to place 0. A walk that simply
    // went on to place 1 would miss B and leave it inactive.
    parent->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_TRUE(rec->awoken());
    Frame();
    EXPECT_EQ(rec->updates, 1);
  }
}

TEST_F(ReentryTest, ChildLeavingDuringItsParentsDeactivationDoesNotKeepItsSiblingRunning) {
  GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
  GameObject* parent = engine.CreateGameObject("P");
  auto leaver = std::make_unique<Leaver>();
  leaver->when = Leaver::When::OnDisable;
  leaver->target = &elsewhere->transform();
  engine.CreateGameObject("A", &parent->transform())->AddComponent(std::move(leaver));
  GameObject* b = engine.CreateGameObject("B", &parent->transform());
  auto* rec = b->AddComponent<Recorder>(&calls);
  // Lets B update once, so that the count of 1 at the end shows it stopped with its parent.
  Frame();

  // The same shift of places as during activation, but here a missed B would go on updating under
  // an inactive parent.
  parent->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(calls.back(), "OnDisable");
  Frame();
  EXPECT_EQ(rec->updates, 1);
}

// Queues more scene requests from Awake, as a scene's first object may.
struct SceneChainer : ComponentOf<SceneChainer> {
  static constexpr const char* kTypeName = "TestSceneChainer";
  void Awake() override {
    // Runs while the engine is still busy with the load that made this object, so the requests
    // pile up during the pass that handles them.
    for (int i = 0; i < 8; ++i) engine().scenes().LoadScene("ReentryLeaf", LoadSceneMode::Additive);
  }
};

TEST_F(ReentryTest, SceneWhoseObjectsLoadMoreScenesOnWakeFinishesItsOwnLoad) {
  SceneManager::RegisterBuilder("ReentryRoot", [](Engine& e, Scene& s) {
    e.CreateGameObjectIn(s, "chainer")->AddComponent<SceneChainer>();
  });
  SceneManager::RegisterBuilder("ReentryLeaf", [](Engine& e, Scene& s) { e.CreateGameObjectIn(s, "leaf"); });
  LogCapture log;
  auto op = engine.scenes().LoadSceneAsync("ReentryRoot");
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(log.Count("scene loaded: ReentryRoot"), 1);
  EXPECT_EQ(log.Count("scene loaded: ReentryLeaf"), 8);  // queued during this frame's pass, applied in it
  // One root scene and the eight leaves it asked for, all there after a single frame.
  EXPECT_EQ(engine.scenes().sceneCount(), 9);
}

// Starts a task from a teardown hook: the task must not outlive its component.
struct LateStarter : ComponentOf<LateStarter> {
  static constexpr const char* kTypeName = "TestLateStarter";
  // With Never no hook starts a task, and the test calls Begin itself.
  enum class When { OnDisable, OnDestroy, Never } when = When::OnDisable;
  int ticks = 0;
  void OnDisable() override {
    if (when == When::OnDisable) Begin();
  }
  void OnDestroy() override {
    if (when == When::OnDestroy) Begin();
  }
  void Begin() {
    // The lambda captures nothing and takes the component as a parameter. Parameters are copied
    // into the coroutine's own frame, whereas captures would live in the lambda object, which is
    // gone once this statement ends, long before the task resumes.
    StartCoroutine([](LateStarter* self) -> Task {
      // The loop has no exit, so the task can end only when the engine stops it.
      for (;;) {
        ++self->ticks;
        co_await NextFrame{};
      }
    }(this));
  }
};

TEST_F(ReentryTest, TasksStartedByTeardownHooksEndWithTheirComponent) {
  using W = LateStarter::When;
  struct Case {
    const char* name;
    W when;
    bool inactive_first;  // the task starts while the object is inactive
    bool detach;
    bool component_only;
  };
  // The first three cases start the task from a hook during the teardown of an object, plain or
  // detached. The fourth destroys the component and leaves its object. The last starts the task by
  // hand on an object that is already inactive, so that no later deactivation comes to stop it.
  const Case cases[] = {
      {"OnDisable, destroyed", W::OnDisable, false, false, false},
      {"OnDisable, destroyed and detached", W::OnDisable, false, true, false},
      {"OnDestroy, destroyed", W::OnDestroy, false, false, false},
      {"OnDestroy, component destroyed", W::OnDestroy, false, false, true},
      {"started while inactive, destroyed", W::Never, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* obj = engine.CreateGameObject("S");
    auto* s = obj->AddComponent<LateStarter>();
    s->when = c.when;
    Frame();
    // Late in the frame, after the tasks have stepped, as a LateUpdate would.
    int hook = engine.AddFrameHook(Engine::Phase::PostLateUpdate, [&] {
      // The component is set to Never here, so the OnDisable caused by SetActive starts nothing
      // and Begin starts the only task.
      if (c.inactive_first) {
        obj->SetActive(false);
        s->Begin();
      }
      if (c.component_only) engine.Destroy(s);
      else if (c.detach) engine.DestroyAndDetach(obj);
      else engine.Destroy(obj);
    });
    // The hook destroys in the middle of this frame and the removal follows at its end, so one
    // frame covers the whole teardown.
    Frame();
    // The hook refers to obj and s, which may be freed by now. It has to go before the next frame
    // would call it again.
    engine.RemoveFrameHook(hook);
    EXPECT_EQ(engine.tasks().count(), 0);
    Frame();  // stepping a task of a freed component would touch freed memory
  }
}

TEST_F(ReentryTest, TaskStartedInOnDisableDoesNotRunOnAnInactiveObject) {
  GameObject* obj = engine.CreateGameObject("S");
  auto* s = obj->AddComponent<LateStarter>();
  Frame();
  // The component's default is OnDisable, so this call starts the task on an object that is just
  // going inactive.
  obj->SetActive(false);
  // Read after the deactivation, so a first step taken right at the start of the task does not
  // count against it. Only later steps would be wrong.
  int ticks = s->ticks;
  Frame();
  Frame();
  EXPECT_EQ(s->ticks, ticks);
  EXPECT_EQ(engine.tasks().count(), 0);
}

// Teardown hooks that grow the tree being torn down.
struct Grower : ComponentOf<Grower> {
  static constexpr const char* kTypeName = "TestGrower";
  bool add_sibling = false;
  bool add_component = false;
  bool destroy_new = false;
  // Runs while the engine is tearing down the tree, and adds to this object's component list and
  // to its parent's child list, either of which may be in use at that moment.
  void OnDestroy() override {
    if (add_component) gameObject()->AddComponent<Recorder>();
    if (add_sibling) {
      for (int i = 0; i < 8; ++i) {
        GameObject* late = engine().CreateGameObject("late", transform()->parent());
        // The new object is marked for destruction while an earlier destruction is still being
        // carried out.
        if (destroy_new) engine().Destroy(late);
      }
    }
  }
};

TEST_F(ReentryTest, OnDestroyThatAddsObjectsOrComponentsToTheDoomedTreeIsSafe) {
  for (bool destroy_new : {false, true}) {
    SCOPED_TRACE(destroy_new ? "and destroys them" : "keeps them");
    GameObject* root = engine.CreateGameObject("Root");
    // Three Growers add eight siblings each, so 24 objects join the doomed parent during its
    // teardown.
    for (int i = 0; i < 3; ++i) {
      auto* g = engine.CreateGameObject("kid", &root->transform())->AddComponent<Grower>();
      g->add_sibling = true;
      g->add_component = true;
      g->destroy_new = destroy_new;
    }
    // Comes after the Growers in child order, so it shows whether the walk still reaches an old
    // child after the list has grown. It is the only Recorder here that writes to calls; those
    // added by the Growers are given no list.
    auto* last = engine.CreateGameObject("last", &root->transform())->AddComponent<Recorder>(&calls);
    (void)last;
    // Drops the Awake and OnEnable of creation. No frame runs before the Destroy, so no Start or
    // Update can follow.
    calls.clear();
    engine.Destroy(root);
    Frame();
    EXPECT_EQ(calls, (Calls{"OnDisable", "OnDestroy"}));  // every child of the tree was reached once
    EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
    // A further frame gives anything left over from the teardown the chance to show itself.
    Frame();
  }
}

TEST_F(ReentryTest, HookThatRemovesItselfOrAnEarlierOneDoesNotSkipTheNext) {
  std::vector<int> ran;
  // Captured by reference because an id is known only once AddFrameHook has returned; the hooks
  // read the values when they run.
  int first = 0, second = 0;
  first = engine.AddFrameHook(Engine::Phase::PreUpdate, [&] { ran.push_back(1); });
  second = engine.AddFrameHook(Engine::Phase::PreUpdate, [&] {
    ran.push_back(2);
    engine.RemoveFrameHook(first);
    engine.RemoveFrameHook(second);
  });
  engine.AddFrameHook(Engine::Phase::PreUpdate, [&] { ran.push_back(3); });
  Frame();
  Frame();
  // The first frame gives 1, 2, 3. The second hook removes the first and itself, which moves the
  // third from place 2 to place 0, yet it still has its turn. The second frame runs it alone and
  // adds the last 3.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(ReentryTest, HookRemovedByAnEarlierHookDoesNotRunThatFrame) {
  std::vector<int> ran;
  int later = 0;
  engine.AddFrameHook(Engine::Phase::PreUpdate, [&] {
    ran.push_back(1);
    // The id is filled in below, before any frame runs. Removal takes effect within the phase
    // already under way, so the later hook gets no call at all.
    engine.RemoveFrameHook(later);
  });
  later = engine.AddFrameHook(Engine::Phase::PreUpdate, [&] { ran.push_back(2); });
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1}));
}

}  // namespace
}  // namespace heist
