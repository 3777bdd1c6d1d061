// The developer stage in process on the packaged XX03 (three guards, one of
// them carrying two treasures, two placed treasures, a door with its key, a
// conveyor): how the layout's items are numbered and when they show, and
// how the referee pushes a guard that stands on a conveyor; and on X012
// (a spike wall and a laser) how it kills a guard by a trap's kind.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/develop/DevelopStage.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace heist {
namespace {

using OBJ_TYPE = MapObject::OBJ_TYPE;

class DevelopStageTest : public ::testing::Test {
 protected:
  DevelopStageTest() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    core->AddComponent<ResourceLoader>();
    core->AddComponent<ResourceManager>();
    engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    MapController::BuildMapRoot(engine, &engine.CreateGameObject("World")->transform());
    CharController::BuildHub(engine, *engine.CreateGameObject("CharController"));
    holder = engine.CreateGameObject("Layout");
    LoadStageResources(engine);
    engine.Frame(1.0f / 60.0f);  // the configuration and the characters start
    stage = std::make_unique<DevelopStage>(engine, "Test");
  }
  ~DevelopStageTest() override {
    stage.reset();
    BasicCharacter::share_data = BasicCharacterShareData{};
    NpcAI::b_dbg_shearch_off = false;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) stage->Step();
  }
  std::vector<int> Numbers(OBJ_TYPE type) const {
    std::vector<int> n;
    for (const MapItem& i : stage->items()->map_items[type]) n.push_back(i.uniq_param);
    return n;
  }
  std::vector<MapItem::STATE> States(OBJ_TYPE type) const {
    std::vector<MapItem::STATE> s;
    for (const MapItem& i : stage->items()->map_items[type]) s.push_back(i.state);
    return s;
  }

  Engine engine;
  GameObject* holder = nullptr;
  std::unique_ptr<DevelopStage> stage;
};

// A guard's treasures come first in layout order and show when it has
// died; the placed ones wait until every guard is dead, then show on the
// next step. The key is out from the start.
TEST_F(DevelopStageTest, TreasuresAreNumberedInLayoutOrderAndShowAsTheirGuardsDie) {
  ASSERT_TRUE(stage->Build("XX03", &holder->transform()));
  ASSERT_EQ(stage->guards()->GetTotalCount(), 3);
  using S = MapItem::STATE;
  EXPECT_EQ(Numbers(OBJ_TYPE::TREASURE), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Numbers(OBJ_TYPE::KEY), (std::vector<int>{0}));
  EXPECT_EQ(States(OBJ_TYPE::KEY), (std::vector<S>{S::STAY}));
  EXPECT_EQ(States(OBJ_TYPE::TREASURE), (std::vector<S>(4, S::NONE)));

  // Guard 0 carries the two gems; its death shows them once the fall is over.
  stage->guards()->npcList[0]->Die(NpcAI::DIE_REACTION::STOP);
  Steps(NpcAI::kDieSteps);
  EXPECT_EQ(States(OBJ_TYPE::TREASURE), (std::vector<S>(4, S::NONE)));
  Steps(1);
  EXPECT_EQ(States(OBJ_TYPE::TREASURE), (std::vector<S>{S::STAY, S::STAY, S::NONE, S::NONE}));

  stage->guards()->AllKill();
  Steps(1);
  EXPECT_EQ(States(OBJ_TYPE::TREASURE), (std::vector<S>(4, S::STAY)));
  EXPECT_FALSE(stage->finished());
}

// A guard on the conveyor (at (5, -14.5), facing +z) rides it at 8 units a
// second, and one off its centre line is drawn back by at most 0.1 a step.
TEST_F(DevelopStageTest, AGuardOnAConveyorRidesItTowardsItsCentreLine) {
  ASSERT_TRUE(stage->Build("XX03", &holder->transform()));
  struct Case {
    float dx;       // start off the centre line
    float step_dx;  // expected change of x per pushed step
  };
  const Case cases[] = {{0.0f, 0.0f}, {0.3f, -0.1f}, {-0.05f, 0.05f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Steps(1);
    NpcAI& guard = *stage->guards()->npcList[1];
    ASSERT_EQ(guard.State(), NpcAI::STATE::RUN);
    guard.interrupt.reset();
    const glm::vec3 on{5.0f + c.dx, 0.0f, -15.0f};
    guard.character.next_pos = on;
    guard.character.model->transform().SetPosition(on);
    Steps(1);  // the referee finds the guard on the conveyor
    ASSERT_TRUE(guard.interrupt.has_value());
    EXPECT_EQ(guard.interrupt->cnt, 10);
    const glm::vec3 a = guard.character.model->transform().position();
    Steps(1);  // the guard's own step follows the push
    const glm::vec3 b = guard.character.model->transform().position();
    EXPECT_NEAR(b.z - a.z, 0.13333334f, 1e-3f);
    EXPECT_NEAR(b.x - a.x, c.step_dx, 1e-3f);
  }
}

// A running guard put into a deadly trap dies by the trap's kind, once,
// after the trap's effect; a guard already dying is not examined again, so
// it keeps its first death however it is moved.
TEST_F(DevelopStageTest, ARunningGuardInATrapDiesByItsKindAfterItsEffect) {
  ASSERT_TRUE(stage->Build("X012", &holder->transform()));
  std::vector<std::string> lines;
  const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  struct Case {
    int guard;
    glm::vec3 at;
    NpcAI::DIE_REACTION death;
    const char* effect;
    const char* killed;
  };
  const Case cases[] = {
      {2, {6.0f, 0.0f, -1.0f}, NpcAI::DIE_REACTION::SPIKE, "Test: effect waw", "Test: guard 2 killed by SPIKE"},
      {0, {6.0f, 0.0f, -15.0f}, NpcAI::DIE_REACTION::GUN, "Test: effect biribiri", "Test: guard 0 killed by GUN"},
      // Guard 2 is dying: put into the laser it is not examined.
      {2, {6.0f, 0.0f, -15.0f}, NpcAI::DIE_REACTION::SPIKE, nullptr, nullptr},
  };
  Steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guard);
    NpcAI& guard = *stage->guards()->npcList[c.guard];
    guard.character.next_pos = c.at;
    guard.character.model->transform().SetPosition(c.at);
    lines.clear();
    Steps(1);
    EXPECT_EQ(guard.State(), NpcAI::STATE::DIE);
    EXPECT_EQ(guard.die_reaction, c.death);
    auto has = [&](const char* what) {
      for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(what) != std::string::npos) return static_cast<int>(i);
      return -1;
    };
    if (!c.killed) {
      EXPECT_EQ(has("killed by"), -1);
      continue;
    }
    ASSERT_GE(has(c.killed), 1);
    EXPECT_EQ(has(c.effect), has(c.killed) - 1) << "the effect is not the line before the death";
  }
  Log::RemoveSink(sink);
}

}  // namespace
}  // namespace heist
