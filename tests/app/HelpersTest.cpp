/*
 * Exercises small helpers against a real engine and the real file system: the depth-limited tree
 * walk, clearing a node's children, text files under the data path, seeded random streams and the
 * registry of named global objects. The tree tests share one small hierarchy built by their
 * fixture. The file tests point the process-wide data path at a directory of their own and put the
 * old path back afterwards. Log captures count the fixed messages, so a failure is checked by its
 * return value and by what it logs.
 */
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/app/DataAccessUtil.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/TransformUtil.h"
#include "game/app/VRandom.h"
#include "support/AllComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace heist {
namespace {

// root ─ a ─ a1
//      │   └ a2
//      └ b ─ b1
class TreeTest : public ::testing::Test {
 protected:
  TreeTest() {
    root = &engine.CreateGameObject("root")->transform();
    Transform* a = &engine.CreateGameObject("a", root)->transform();
    engine.CreateGameObject("a1", a);
    engine.CreateGameObject("a2", a);
    Transform* b = &engine.CreateGameObject("b", root)->transform();
    engine.CreateGameObject("b1", b);
  }
  // Each visit becomes `name@depth<parent`, so one list comparison checks order, depth and parent
  // together. The visitor returns false on visit number `stop_at`; the default -1 can't equal a
  // list size, so the walk then runs to its end.
  std::vector<std::string> Walk(int max_depth, int stop_at = -1) {
    std::vector<std::string> seen;
    NodeChecker::run(root, max_depth, [&](Transform* node, Transform* parent, int depth) {
      seen.push_back(node->gameObject().name() + "@" + std::to_string(depth) + "<" +
                     (parent ? parent->gameObject().name() : "none"));
      return static_cast<int>(seen.size()) != stop_at;
    });
    return seen;
  }
  Engine engine;
  Transform* root = nullptr;
};

TEST_F(TreeTest, WalkIsPreOrderAndHonoursTheDepthLimit) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Walk(0), (V{"root@0<none"}));
  EXPECT_EQ(Walk(1), (V{"root@0<none", "a@1<root", "b@1<root"}));
  // A negative limit means no limit. Both children of a come before b, which a level-by-level walk
  // would get wrong.
  EXPECT_EQ(Walk(-1), (V{"root@0<none", "a@1<root", "a1@2<a", "a2@2<a", "b@1<root", "b1@2<b"}));
  EXPECT_EQ(Walk(-1, 3), (V{"root@0<none", "a@1<root", "a1@2<a"}));  // false on the third stops all
  EXPECT_EQ(Walk(-1, 1), (V{"root@0<none"}));
}

TEST_F(TreeTest, RunChildrenStopsAfterTheFirstFalse) {
  std::vector<std::string> seen;
  NodeChecker::run_children(root, [&](Transform* c) {
    seen.push_back(c->gameObject().name());
    // False on the first child keeps b from being visited.
    return false;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
}

TEST_F(TreeTest, ClearChildEmptiesTheNodeAtOnce) {
  Transform* a = root->Find("a");
  TransformUtil::ClearChild(a);
  EXPECT_EQ(a->childCount(), 0);
  // No frame has run since the clear, so the children are already gone from lookups by name and
  // not merely marked for later removal.
  EXPECT_EQ(engine.Find("a1"), nullptr);
  // The engine must also be able to step over the cleared tree, with a and b still under the root.
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(root->childCount(), 2);
  // Here b still has its child b1, so this clear removes more than one level.
  TransformUtil::ClearChild(root);
  EXPECT_EQ(root->childCount(), 0);
  engine.Frame(1.0f / 60.0f);
}

class DataAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart. The directory is removed
    // but not created here, because the path test expects ToAppPath to make it.
    dir = std::filesystem::temp_directory_path() / ("heist_data_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Read before the override below, or TearDown would restore the test's own directory.
    saved = Application::persistentDataPath();
    Application::SetPersistentDataPath(dir.string());
  }
  void TearDown() override {
    Application::SetPersistentDataPath(saved);
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::string saved;
};

TEST_F(DataAccessTest, AppPathJoinsOnceWithOrWithoutLeadingSlash) {
  EXPECT_EQ(DataAccessUtil::ToAppPath("stageindex"), dir.string() + "/stageindex");
  EXPECT_EQ(DataAccessUtil::ToAppPath("/stageindex"), DataAccessUtil::ToAppPath("stageindex"));
  EXPECT_TRUE(std::filesystem::is_directory(dir));  // made on first use
}

TEST_F(DataAccessTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
  std::string path = DataAccessUtil::ToAppPath("stageindex");
  ASSERT_TRUE(DataAccessUtil::WriteTextFile(path, "12345"));
  // The second text is shorter on purpose: writing over the old bytes in place would leave "72345"
  // instead of "7".
  ASSERT_TRUE(DataAccessUtil::WriteTextFile(path, "7"));
  EXPECT_EQ(DataAccessUtil::ReadTextFile(path), "7");
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(DataAccessTest, FailuresLogTheirFixedTextsAndKeepOldContent) {
  LogCapture log;
  EXPECT_EQ(DataAccessUtil::ReadTextFile(DataAccessUtil::ToAppPath("missing")), std::nullopt);
  EXPECT_EQ(log.Count("SaveLoad/ReadReceiptFile/Exception=["), 1);

  std::string path = DataAccessUtil::ToAppPath("laststageindex");
  ASSERT_TRUE(DataAccessUtil::WriteTextFile(path, "3"));
  // A directory squatting on the temporary name makes the write fail before the rename.
  std::filesystem::create_directory(path + ".tmp");
  EXPECT_FALSE(DataAccessUtil::WriteTextFile(path, "4"));
  EXPECT_EQ(log.Count("SaveLoad/WriteReceiptSaveFile/Exception=["), 1);
  EXPECT_EQ(DataAccessUtil::ReadTextFile(path), "3");
  // A missing parent directory makes the write fail; it is not created on the way.
  EXPECT_FALSE(DataAccessUtil::WriteTextFile(dir.string() + "/no/such/dir/file", "x"));
}

TEST_F(DataAccessTest, ReadOfSomethingThatIsNotAFileIsAnErrorButAnEmptyFileIsText) {
  LogCapture log;
  std::string folder = DataAccessUtil::ToAppPath("stageindex");
  std::filesystem::create_directory(folder);
  EXPECT_EQ(DataAccessUtil::ReadTextFile(folder), std::nullopt);
  EXPECT_EQ(log.Count("SaveLoad/ReadReceiptFile/Exception=["), 1);

  std::string empty = DataAccessUtil::ToAppPath("dataversion");
  ASSERT_TRUE(DataAccessUtil::WriteTextFile(empty, ""));
  EXPECT_EQ(DataAccessUtil::ReadTextFile(empty), "");
  // Still 1 from the folder above: reading an empty file logs nothing and gives an empty string,
  // which callers can tell from the nullopt of a failed read.
  EXPECT_EQ(log.Count("SaveLoad/ReadReceiptFile/Exception=["), 1);
}

TEST(VRandomTest, StreamsDependOnlyOnSeedAndDrawCount) {
  VRandom a(12345), b(12345), c(999);
  // Reference run: 50 draws from the shared generator at seed 5 with no stream drawing in between.
  // The same seed is set again below for the interleaved run.
  Random::InitState(5);
  std::vector<int> shared_expected;
  for (int i = 0; i < 50; ++i) shared_expected.push_back(Random::Range(0, 1000));

  Random::InitState(5);
  std::vector<int> from_a, from_b, shared;
  for (int i = 0; i < 50; ++i) {
    from_a.push_back(a.Range(0, 100));
    shared.push_back(Random::Range(0, 1000));
    // Draws at i = 0, 3, ... 48, so c moves 17 times while a moves 50. If streams shared state,
    // these draws would disturb a.
    if (i % 3 == 0) c.Range(0, 100);
  }
  // b draws its 50 in one go after the others, yet must match a, which drew between the other
  // generators.
  for (int i = 0; i < 50; ++i) from_b.push_back(b.Range(0, 100));
  EXPECT_EQ(from_a, from_b);
  EXPECT_EQ(shared, shared_expected);  // drawing from a stream never moves the shared one

  VRandom d(1);
  int first = d.Range(0, 1 << 30);
  // Setting the same seed again rewinds the stream, so the next draw repeats the first.
  d.setSeed(1);
  EXPECT_EQ(d.Range(0, 1 << 30), first);
}

TEST(GlobalObjectTest, RegistersOnWakeAndForgetsOnDestroy) {
  Engine engine;
  EXPECT_EQ(GlobalObject::GetInstance("SystemCore"), nullptr);
  GameObject* core = engine.CreateGameObject("SystemCore");
  auto* g = core->AddComponent<GlobalObject>();
  EXPECT_EQ(GlobalObject::GetInstance("SystemCore"), g);
  LogCapture log;
  // A second object of the same name logs a message and leaves the first one registered.
  engine.CreateGameObject("SystemCore")->AddComponent<GlobalObject>();
  EXPECT_EQ(GlobalObject::GetInstance("SystemCore"), g);
  EXPECT_EQ(log.Count("already registered"), 1);
  engine.Destroy(core);
  engine.Frame(1.0f / 60.0f);
  // The second SystemCore was not destroyed, but it does not take over the name when the first
  // goes.
  EXPECT_EQ(GlobalObject::GetInstance("SystemCore"), nullptr);
}

}  // namespace
}  // namespace heist
