/*
 * Covers saved progress, the order of stages and the wall collision owned by the stage
 * configuration. The progress tests use real files: each Launch makes a new component, which knows
 * only what earlier ones wrote to the folder. The saved index is the last cleared stage, so
 * loading is followed by a step to the next one. Past the end of the stage list the ids come from
 * a seeded walk, which the tests repeat independently and compare.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/app/GameStageConfig.h"
#include "game/app/VRandom.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace heist {
namespace {

namespace fs = std::filesystem;

// A private data directory and a configuration that has started, as on the
// application root.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's files.
    dir = fs::temp_directory_path() /
          ("heist_map_progress_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an interrupted run with the same id may have left, since old progress would
    // change the results.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Set before any configuration is created, so no test reads or writes the real save folder.
    engine.application().SetPersistentDataPath(dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }

  // A fresh component on an object of the engine, as on the application root.
  GameStageConfig& New() { return *engine.CreateGameObject("App")->AddComponent<GameStageConfig>(); }
  // One launch: a fresh component entering the first stage as the
  // application does when no stage is set yet.
  GameStageConfig& Launch() {
    GameStageConfig& c = New();
    c.LoadStageVersion();
    if (c.dataversion != GameStageConfig::kStageDataVersion) {
      // Progress is cleared before the new version is saved. A run that stopped between the two
      // would still find the old version and clear again.
      c.ClearStage();
      c.SaveStageVersion();
    } else {
      c.LoadStage();
      // LoadStage gives the last cleared index and NextStage moves one past it, saving the cleared
      // index on the way. With nothing saved the index is -1 and play starts at 0.
      c.NextStage();
    }
    return c;
  }
  std::optional<std::string> File(const char* name) const {
    std::ifstream in(dir / name, std::ios::binary);
    // Separates a file that does not exist from one that is empty; the tests expect both cases.
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line reads it.
  void Write(const char* name, const std::string& text) { std::ofstream(dir / name, std::ios::binary) << text; }

  fs::path dir;
  Engine engine;
};

TEST_F(ProgressTest, FreshInstallStartsAtTheFirstStage) {
  GameStageConfig& c = Launch();
  EXPECT_EQ(c.stage_index, 0);
  EXPECT_EQ(c.stage_id, "001");
  EXPECT_EQ(File("stageindex"), "");
  EXPECT_EQ(File("dataversion"), "202005222117");
  EXPECT_FALSE(File("laststageindex"));
  EXPECT_FALSE(File("lastcompleteindex"));
}

TEST_F(ProgressTest, SecondLaunchWithoutProgressWritesMinusOneAndPlaysTheFirstStage) {
  Launch();
  GameStageConfig& c = Launch();
  EXPECT_EQ(c.stage_index, 0);
  EXPECT_EQ(c.stage_id, "001");
  // The first launch recorded no cleared stage, so this one loads -1, saves it while stepping on
  // and lands on 0.
  EXPECT_EQ(File("stageindex"), "-1");
}

TEST_F(ProgressTest, ClearingIndexFourResumesAtFiveAndKeepsFour) {
  GameStageConfig& c = Launch();
  c.stage_index = 4;
  // Setting the index does not change the id, so it has to be derived again by hand. NextStage
  // does both.
  c.SetStageID();
  EXPECT_EQ(c.stage_id, "X006");
  c.enemy_speed = 0.5f;
  c.NextStage();  // cleared index 4, moving on
  EXPECT_EQ(c.stage_index, 5);
  EXPECT_EQ(c.stage_id, "X007");
  // A speed changed during one stage must not carry over into the next.
  EXPECT_EQ(c.enemy_speed, 1.0f);
  EXPECT_EQ(File("stageindex"), "4");

  GameStageConfig& next = Launch();
  EXPECT_EQ(next.stage_index, 5);
  EXPECT_EQ(next.stage_id, "X007");
  // Launching again loads 4, steps to 5 and saves 4 once more, so starting the game repeatedly
  // does not skip stages.
  EXPECT_EQ(File("stageindex"), "4");
}

TEST_F(ProgressTest, AnotherDataVersionResetsProgress) {
  Write("dataversion", "201901010000");
  Write("stageindex", "12");
  GameStageConfig& c = Launch();
  // The saved 12 would have led to index 13. It is dropped because it was written for another
  // stage list.
  EXPECT_EQ(c.stage_index, 0);
  EXPECT_EQ(File("stageindex"), "");
  EXPECT_EQ(File("dataversion"), "202005222117");
}

// Saved text that no run of the game writes counts as no progress.
TEST_F(ProgressTest, ProgressThatIsNotADecimalIntegerCountsAsAbsent) {
  for (const char* text : {"abc", "4x", "1.5", "+3", "99999999999", "- 2", "0x10"}) {
    SCOPED_TRACE(text);
    // Both files are written anew for each text, because the launch before replaced the damaged
    // index with -1.
    Write("dataversion", "202005222117");
    Write("stageindex", text);
    LogCapture log;
    GameStageConfig& c = Launch();
    EXPECT_EQ(c.stage_index, 0);
    // Damaged text loads as -1, like a missing file, and the launch then saves that, which repairs
    // the file.
    EXPECT_EQ(File("stageindex"), "-1");
    EXPECT_EQ(log.Count("stageindex: saved progress is not a decimal integer"), 1);
  }
  Write("laststageindex", "garbage");
  GameStageConfig& c = New();
  EXPECT_EQ(c.LoadLastPlayStage(), -1);
}

// An index no player reaches is damage; reading it must not start the
// continuation walk, which draws once per stage.
TEST_F(ProgressTest, ProgressBeyondAnyReachableStageCountsAsDamaged) {
  // 1000001 is the first index past the limit. At the largest int, the step to the next stage
  // would also overflow.
  for (const char* text : {"1000001", "2147483646", "2147483647"}) {
    SCOPED_TRACE(text);
    Write("dataversion", "202005222117");
    Write("stageindex", text);
    LogCapture log;
    GameStageConfig& c = Launch();
    EXPECT_EQ(c.stage_index, 0);
    EXPECT_EQ(c.stage_id, "001");
    EXPECT_EQ(log.Count("stageindex: saved progress " + std::string(text) + " is beyond any reachable stage"), 1);
  }
  // The limit itself is still accepted. LoadStage is called alone here, since a full launch would
  // step on to 1000001.
  Write("stageindex", "1000000");
  GameStageConfig& c = New();
  c.LoadStage();
  EXPECT_EQ(c.stage_index, 1000000);
  EXPECT_EQ(c.stage_id, GameStageConfig::ConvIndex2Id(1000000));
}

TEST_F(ProgressTest, MissingFileLogsTheReadFailure) {
  LogCapture log;
  GameStageConfig& c = New();
  c.LoadStage();
  // -1 stands for no cleared stage, and an index below the list maps to the first id.
  EXPECT_EQ(c.stage_index, -1);
  EXPECT_EQ(c.stage_id, "001");
  EXPECT_TRUE(log.Contains("SaveLoad/ReadReceiptFile/Exception=["));
  EXPECT_EQ(c.LoadLastCompleteStage(), -1);
}

TEST_F(ProgressTest, FirstPlayOfAStageAnswersTrueOnce) {
  GameStageConfig& c = New();
  c.stage_index = 7;
  // Asking is what records the stage: the index is compared with the saved one and then written,
  // so a second question about the same stage gets false. Call it once per play and keep the
  // answer.
  EXPECT_TRUE(c.IsFirstPlayStage());
  EXPECT_EQ(File("laststageindex"), "7");
  EXPECT_FALSE(c.IsFirstPlayStage());
  c.stage_index = 8;
  EXPECT_TRUE(c.IsFirstPlayStage());
  EXPECT_EQ(c.LoadLastPlayStage(), 8);
}

TEST_F(ProgressTest, LastCompleteIndexRoundTripsNegativeValues) {
  GameStageConfig& c = New();
  c.stage_index = -3;
  c.SaveLastCompleteStage();
  EXPECT_EQ(File("lastcompleteindex"), "-3");
  // -1 is the answer for a missing file, so -3 proves that the value was really read back.
  EXPECT_EQ(c.LoadLastCompleteStage(), -3);
}

TEST(StageIdTest, IndicesInsideTheListAndBefore) {
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(-5), "001");
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(0), "001");
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(1), "002");
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(9), "XX03");
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(34), "114");
  // The last place in the list; index 100 is the first that the walk answers.
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(99), "112");
  EXPECT_EQ(GameStageConfig::ConvStatgeIndex("X014"), 10);
  EXPECT_EQ(GameStageConfig::ConvStatgeIndex("112"), 99);
  // Ids are compared with their case, and an unknown one gives -1.
  EXPECT_EQ(GameStageConfig::ConvStatgeIndex("x014"), -1);
  EXPECT_EQ(GameStageConfig::ConvStatgeIndex(""), -1);
}

TEST(StageIdTest, ContinuationIsPureAvoidsTutorialsAndLastAndNeverRepeats) {
  const std::set<std::string> excluded = {"001", "002", "112"};
  // Starts with the last listed stage, so the step from 99 to 100 is checked for a repeat too.
  std::string before = GameStageConfig::ConvIndex2Id(99);
  std::set<std::string> seen;
  for (int i = 100; i < 400; ++i) {
    std::string id = GameStageConfig::ConvIndex2Id(i);
    int pos = GameStageConfig::ConvStatgeIndex(id);
    // Positions 0 and 1 are the tutorials and 99 is the last stage, which leaves 2 to 98 for the
    // walk.
    EXPECT_GE(pos, 2) << i;
    EXPECT_LE(pos, 98) << i;
    EXPECT_FALSE(excluded.count(id)) << i;
    EXPECT_NE(id, before) << i;
    before = id;
    seen.insert(id);
  }
  EXPECT_GT(seen.size(), 50u);  // a walk over the list, not a fixed few
  // The shared generator's draws in between change nothing.
  std::string a = GameStageConfig::ConvIndex2Id(250);
  // The walk has its own generator. Moving the shared one must not change an id, and asking for an
  // id must not move the shared one, or other random results would depend on how often ids are
  // looked up.
  Random::InitState(77);
  Random::Range(0, 1000);
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(250), a);
  Random::State s = Random::GetState();
  GameStageConfig::ConvIndex2Id(300);
  EXPECT_EQ(Random::GetState(), s);
}

// The kept points of the walk must not change where it leads: compare with
// one plain walk, across stride edges and in any order of calls.
TEST(StageIdTest, FarIndicesFollowThePlainWalkAndStopAtTheBound) {
  const int n = GameStageConfig::kStageCount;
  VRandom rnd(GameStageConfig::rnd_seed);
  int b = 0;
  std::map<int, std::string> expected;
  // Values on both sides of 4096 and 8192 catch a kept point that is off by one, and the last is
  // the highest index the walk follows.
  const std::set<int> probes = {100, 4094, 4095, 4096, 4097, 8191, 8192, 12345, 1000000};
  // Draws once for each index from 0, although the list answers the first ones. Index 100 is
  // therefore the result of the 101st draw, and starting later would shift every id.
  for (int i = 0; i <= 1000000; ++i) {
    int r = rnd.Range(0, n - 5);
    // The step r + 1 is at least 1 and smaller than n - 3, so the remainder cannot come back to
    // the same b and no stage follows itself. With n at 100, for example, b stays within 0 to 96.
    b = (b + r + 1) % (n - 3);
    // Adding 2 skips the tutorials, so b from 0 to 96 gives positions 2 to 98.
    if (probes.count(i)) expected[i] = GameStageConfig::stage_id_list[b + 2];
  }
  // The farthest index is asked first and the nearest last, then the other way round, so points
  // kept by one call are used by calls on either side of them.
  for (auto it = expected.rbegin(); it != expected.rend(); ++it)
    EXPECT_EQ(GameStageConfig::ConvIndex2Id(it->first), it->second) << it->first;
  for (const auto& [index, id] : expected) EXPECT_EQ(GameStageConfig::ConvIndex2Id(index), id) << index;
  // Beyond the bound the walk stops, so the largest int gets the same id as 1000000 instead of
  // running two billion steps.
  EXPECT_EQ(GameStageConfig::ConvIndex2Id(2147483647), expected[1000000]);
}

TEST(StageIdTest, ParseIndexAcceptsOnlyPlainDecimal) {
  EXPECT_EQ(GameStageConfig::ParseIndex("0"), 0);
  EXPECT_EQ(GameStageConfig::ParseIndex("-1"), -1);
  // A newline at the end is tolerated, as an edited file may have one, but a space between digits
  // is not.
  EXPECT_EQ(GameStageConfig::ParseIndex("42\n"), 42);
  EXPECT_EQ(GameStageConfig::ParseIndex("2147483647"), 2147483647);
  EXPECT_FALSE(GameStageConfig::ParseIndex(""));
  // One more than the largest int: out of range is refused, not wrapped or cut to the limit.
  EXPECT_FALSE(GameStageConfig::ParseIndex("2147483648"));
  EXPECT_FALSE(GameStageConfig::ParseIndex("--1"));
  EXPECT_FALSE(GameStageConfig::ParseIndex("1 2"));
}

TEST(StageConfigTest, NamesModesAndTheOwnedWallCollision) {
  Engine engine;
  GameObject* app = engine.CreateGameObject("App");
  auto* c = app->AddComponent<GameStageConfig>();
  // LIGHT is the value before the start. The first frame starts the component and switches it to
  // NEW2, so a mode set earlier than that would be lost.
  EXPECT_EQ(c->check_wall_line, GameStageConfig::WALL_MODE::LIGHT);
  ASSERT_TRUE(c->wall_collision);
  // Created with the component and answering to it before its first frame.
  EXPECT_EQ(c->wall_collision->GetMode(), WallCollision::MODE::LIGHT);
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(c->check_wall_line, GameStageConfig::WALL_MODE::NEW2);
  EXPECT_EQ(c->wall_collision->GetMode(), WallCollision::MODE::NEW2);
  c->check_wall_line = GameStageConfig::WALL_MODE::NEW;
  // No frame runs between the change and the question, so the collision reads the mode from its
  // owner when asked. DEFAULT is the value whose name differs on the other side: it answers as
  // NONE.
  EXPECT_EQ(c->wall_collision->GetMode(), WallCollision::MODE::NEW);
  c->check_wall_line = GameStageConfig::WALL_MODE::DEFAULT;
  EXPECT_EQ(c->wall_collision->GetMode(), WallCollision::MODE::NONE);

  c->stage_index = 0;
  c->stage_id = "001";
  EXPECT_EQ(c->GetDispName(), "STAGE 1");
  EXPECT_EQ(c->GetProgressName(), "STAGE 1 [001]");

  // A copy owns a wall collision of its own that answers to the copy.
  GameObject* copy = engine.Instantiate(*app);
  auto* c2 = copy->GetComponent<GameStageConfig>();
  ASSERT_TRUE(c2->wall_collision);
  // A shared collision would answer to one owner, and the other's mode would have no effect.
  EXPECT_NE(c2->wall_collision.get(), c->wall_collision.get());
  c2->check_wall_line = GameStageConfig::WALL_MODE::NEW;
  EXPECT_EQ(c2->wall_collision->GetMode(), WallCollision::MODE::NEW);  // before its start too
  // Starts the copy, which sets its mode as it did for the original, so the next change is made
  // after it.
  engine.Frame(1.0f / 60.0f);
  c2->check_wall_line = GameStageConfig::WALL_MODE::LIGHT;
  EXPECT_EQ(c2->wall_collision->GetMode(), WallCollision::MODE::LIGHT);
  // Still NONE: neither the copy's changes nor its start reached the original, and the original
  // did not start a second time.
  EXPECT_EQ(c->wall_collision->GetMode(), WallCollision::MODE::NONE);
}

}  // namespace
}  // namespace heist
