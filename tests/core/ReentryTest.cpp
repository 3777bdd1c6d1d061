// Hooks that change the tree or the scene list while the engine is walking
// them.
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
  enum class When { Awake, OnDisable } when = When::Awake;
  Transform* target = nullptr;  // none: DestroyAndDetach instead
  void Awake() override {
    if (when == When::Awake) Leave();
  }
  void OnDisable() override {
    if (when == When::OnDisable) Leave();
  }
  void Leave() {
    if (target) transform()->SetParent(target);
    else engine().DestroyAndDetach(gameObject());
  }
};

class ReentryTest : public ::testing::Test {
 protected:
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Calls calls;
  Engine engine;
};

TEST_F(ReentryTest, ChildLeavingDuringItsParentsActivationDoesNotHideItsSibling) {
  for (bool detach : {false, true}) {
    SCOPED_TRACE(detach ? "destroy and detach" : "reparent");
    GameObject* elsewhere = engine.CreateGameObject("Elsewhere");
    GameObject* parent = engine.CreateGameObject("P");
    parent->SetActive(false);
    auto leaver = std::make_unique<Leaver>();
    leaver->target = detach ? nullptr : &elsewhere->transform();
    engine.CreateGameObject("A", &parent->transform())->AddComponent(std::move(leaver));
    GameObject* b = engine.CreateGameObject("B", &parent->transform());
    auto* rec = b->AddComponent<Recorder>();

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
  Frame();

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
  EXPECT_EQ(engine.scenes().sceneCount(), 9);
}

}  // namespace
}  // namespace heist
