/*
 * Loads, replaces and unloads scenes through the engine's scene manager and looks at which objects
 * exist afterwards. Scenes come from builder functions registered by name or from JSON files under
 * the asset root. A load request only queues the work and the next Frame carries it out, so the
 * tests ask, step once and then check. Async requests return an operation whose flags, progress
 * and callback tell how the load went.
 */
#include "TestComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace heist {
namespace {

using test::Recorder;

class SceneTest : public ::testing::Test {
 protected:
  // Builders are registered through a static call and not on an engine, so doing it once serves
  // the new engine that each test gets.
  static void SetUpTestSuite() {
    SceneManager::RegisterBuilder("TestA", [](Engine& e, Scene& s) {
      e.CreateGameObjectIn(s, "a1");
      e.CreateGameObjectIn(s, "a2");
    });
    SceneManager::RegisterBuilder("TestB", [](Engine& e, Scene& s) {
      e.CreateGameObjectIn(s, "b1")->AddComponent<Recorder>();
    });
  }
  void Frame() { engine.Frame(1.0f / 60.0f); }
  Engine engine;
};

TEST_F(SceneTest, LoadsOnTheNextFrameWithRootsInOrder) {
  engine.scenes().LoadScene("TestA");
  // Nothing is built at the time of the request; the scene appears during the next frame.
  EXPECT_EQ(engine.scenes().sceneCount(), 0);
  Frame();
  Scene* a = engine.scenes().GetSceneByName("TestA");
  ASSERT_NE(a, nullptr);
  auto roots = a->GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->name(), "a1");
  EXPECT_EQ(roots[1]->name(), "a2");
  EXPECT_TRUE(roots[0]->activeInHierarchy());
  EXPECT_EQ(engine.scenes().GetActiveScene(), a);
}

TEST_F(SceneTest, AdditiveKeepsAndSingleReplacesButPersistentSurvives) {
  engine.scenes().LoadScene("TestA");
  Frame();
  GameObject* keeper = engine.Find("a1");
  // Moves a1 out of TestA into the persistent scene, which sceneCount does not include.
  engine.scenes().DontDestroyOnLoad(keeper);
  engine.scenes().LoadScene("TestB", LoadSceneMode::Additive);
  Frame();
  EXPECT_EQ(engine.scenes().sceneCount(), 2);
  // An additive load leaves the active scene as it was.
  EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "TestA");

  engine.scenes().LoadScene("TestB", LoadSceneMode::Single);
  Frame();
  EXPECT_EQ(engine.scenes().sceneCount(), 1);
  EXPECT_EQ(engine.Find("a2"), nullptr);
  // The same pointer as before, so the object itself survived the replacement and was not built
  // anew. Its sibling a2 went with TestA.
  EXPECT_EQ(engine.Find("a1"), keeper);
  EXPECT_NE(engine.Find("b1"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsActivationUntilAllowed) {
  auto op = engine.scenes().LoadSceneAsync("TestB", LoadSceneMode::Additive);
  // Has to be set before the first frame, or the load would complete in it.
  op->allowSceneActivation = false;
  bool completed = false;
  op->completed = [&] { completed = true; };
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(op->isDone);
  // While activation is held, progress stops at 0.9 and the scene's objects cannot be found,
  // however many frames pass.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(engine.Find("b1"), nullptr);
  op->allowSceneActivation = true;
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(completed);
  ASSERT_NE(engine.Find("b1"), nullptr);
  // The frame that activates the scene also runs Start on its components.
  EXPECT_TRUE(engine.Find("b1")->GetComponent<Recorder>()->started());
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjects) {
  engine.scenes().LoadScene("TestB", LoadSceneMode::Additive);
  Frame();
  std::vector<std::string> calls;
  // The Recorder made by the builder has no list to write to, so a second one is added to see the
  // teardown.
  engine.Find("b1")->AddComponent<Recorder>(&calls);
  auto op = engine.scenes().UnloadSceneAsync("TestB");
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(engine.scenes().sceneCount(), 0);
  EXPECT_EQ(calls.back(), "OnDestroy");
}

TEST_F(SceneTest, ObjectKeptAcrossLoadsWhileItsSceneIsBuiltWakesAtOnce) {
  SceneManager::RegisterBuilder("TestKeeper", [](Engine& e, Scene& s) {
    GameObject* keeper = e.CreateGameObjectIn(s, "keeper");
    keeper->AddComponent<Recorder>();
    // Moves the object away while its own scene is still being built, so it no longer belongs to
    // that scene when the scene wakes its objects.
    e.scenes().DontDestroyOnLoad(keeper);
  });
  engine.scenes().LoadScene("TestKeeper");
  Frame();
  GameObject* keeper = engine.Find("keeper");
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(keeper->scene(), &engine.scenes().persistentScene());
  // One update means that the object was woken and ran in the loading frame itself, not a frame
  // late or never.
  EXPECT_EQ(keeper->GetComponent<Recorder>()->updates, 1);
}

TEST_F(SceneTest, UnknownSceneFailsWithOneLine) {
  LogCapture log;
  auto op = engine.scenes().LoadSceneAsync("NoSuchScene");
  Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(log.Count("NoSuchScene"), 1);
}

TEST_F(SceneTest, SceneFilesLoadFromTheAssetRoot) {
  auto dir = std::filesystem::temp_directory_path() / "heist_scene_test";
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before any load.
  std::ofstream(dir / "scenes" / "FromFile.scene.json") << R"({"roots": [{"name": "x"}, {"name": "y"}]})";
  std::ofstream(dir / "scenes" / "Broken.scene.json") << R"({"roots": [{"name": 3}]})";
  // A scene name is looked up below this folder as scenes/NAME.scene.json.
  engine.application().SetAssetRoot(dir.string());
  LogCapture log;
  engine.scenes().LoadScene("FromFile", LoadSceneMode::Additive);
  auto broken = engine.scenes().LoadSceneAsync("Broken", LoadSceneMode::Additive);
  Frame();
  EXPECT_NE(engine.Find("y"), nullptr);
  EXPECT_TRUE(broken->failed);
  // The name is the faulty field and cannot be used in the message, so the node appears there as
  // 'GameObject'.
  EXPECT_TRUE(log.Contains("Broken.scene.json: node 'GameObject': field 'name'"));
  // Only FromFile counts; the failed load leaves no half-built scene behind.
  EXPECT_EQ(engine.scenes().sceneCount(), 1);

  // Replacing every scene with a broken one fails before anything goes.
  auto single = engine.scenes().LoadSceneAsync("Broken");
  Frame();
  EXPECT_TRUE(single->failed);
  EXPECT_NE(engine.Find("y"), nullptr);
  EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "FromFile");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace heist
