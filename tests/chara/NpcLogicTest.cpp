// The patrol logics on a bare body: the standing guard's turn clock, the
// two-place walk and the chain walk, at both guard speeds; and a walking
// guard that is drawn off its line by a chase.
#include "GuardFixture.h"

#include "game/chara/NpcLogic001.h"
#include "game/chara/NpcLogic002.h"
#include "game/chara/NpcLogic003.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace heist {
namespace {

class NpcLogicTest : public GuardFixture {};

// Degrees of the facing's turn from +Z, in 0 .. 360.
float Turn(const glm::quat& q) {
  glm::vec3 f = q * glm::vec3(0, 0, 1);
  float a = glm::degrees(std::atan2(f.x, f.z));
  return a < -1e-3f ? a + 360.0f : a;
}

TEST_F(NpcLogicTest, CalcMoveStepsTowardsTheTargetAndLandsOnIt) {
  struct Case {
    float speed_setting;
    glm::vec3 from, to;
    float speed;
    glm::vec3 expect;
  };
  const Case cases[] = {
      {1, {0, 0, 0}, {1, 0, 0}, 0.13333334f, {0.13333334f, 0, 0}},
      {2, {0, 0, 0}, {0, 0, -1}, 0.13333334f, {0, 0, -0.26666668f}},
      {2, {0, 0, 0}, {1, 0, 0}, 0.001f, {0.001f, 0, 0}},  // the creep is not scaled
      {1, {0, 0, 0}, {0.1f, 0, 0}, 0.13333334f, {0.1f, 0, 0}},
      {1, {0, 2, 0}, {0, 0, 0}, 0.5f, {0, 1.5f, 0}},  // distance in 3D
      {1, {3, 0, 3}, {3, 0, 3}, 0.13333334f, {3, 0, 3}},
  };
  for (const Case& c : cases) {
    NpcLogic::enemy_speed = c.speed_setting;
    glm::vec3 m = NpcLogic::CalcMove(c.from, c.to, c.speed);
    EXPECT_LT(glm::distance(m, c.expect), 1e-6f) << c.speed << " at " << c.speed_setting;
  }
}

TEST_F(NpcLogicTest, TheTurnCurveEasesBetweenItsKeys) {
  NpcLogic001::CreateAnim();
  const std::pair<float, float> cases[] = {{0, 0},      {30, 0},     {60, 0},     {62.5f, 45},  {65, 90},
                                           {67.5f, 135}, {70, 180},   {100, 180},  {135, 270},  {140, 360}};
  for (auto [clock, deg] : cases) EXPECT_NEAR(NpcLogic001::Evaluate(clock), deg, 1e-3f) << clock;
  // Eased, not linear: a quarter of the way between 0 and 90 is 15.47 degrees.
  EXPECT_NEAR(NpcLogic001::Evaluate(61.25f), 90.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-3f);
}

// At speed 1 a cycle is 280 steps: 120 holding, 20 turning (90 degrees at
// the middle), 120 the other way, 20 back; mirrored, the turns go the other
// way round. Speed 2 halves it. The turns are about the set-up facing.
TEST_F(NpcLogicTest, TheStandingGuardTurnsOnA280StepCycle) {
  struct Case {
    float speed;
    bool mirrored;
    int step;
    float deg;        // the facing written on that step
    float setup = 0;  // the facing the guard was set up with
  };
  const Case cases[] = {
      {1, false, 0, 0},     {1, false, 120, 0},   {1, false, 130, 90},  {1, false, 140, 180},
      {1, false, 260, 180}, {1, false, 270, 270}, {1, false, 280, 0},   {1, false, 410, 90},
      {1, true, 130, 270},  {1, true, 270, 90},   {1, true, 280, 0},    {2, false, 60, 0},
      {2, false, 65, 90},   {2, false, 70, 180},  {2, false, 140, 0},   {2, false, 205, 90},
      {2, true, 65, 270},   {1, false, 0, 90, 90}, {1, false, 130, 180, 90}, {1, true, 130, 0, 90},
  };
  for (const Case& c : cases) {
    NpcLogic::enemy_speed = c.speed;
    BasicCharacter body;
    body.next_rotation = BasicCharacter::Yaw(c.setup);
    GameObject* node = engine.CreateGameObject("node");
    node->transform().SetLocalScale({c.mirrored ? -1.0f : 1.0f, 1.0f, 1.0f});
    NpcLogic001 logic;
    logic.character = &body;
    logic.target_transform = &node->transform();
    logic.Init();
    for (int k = 0; k < c.step; ++k) logic.RunNornal();
    logic.RunNornal();  // the facing written on step c.step
    float off = std::fmod(std::abs(Turn(body.next_rotation) - c.deg), 360.0f);
    EXPECT_LT(std::min(off, 360.0f - off), 0.05f)
        << "speed " << c.speed << (c.mirrored ? " mirrored" : "") << " step " << c.step << " set up at " << c.setup;
  }
}

struct Leg {
  int waits;      // steps spent waiting before the walk
  glm::vec3 end;  // where the walk stopped
  int walk;       // steps of walking
};

// Runs a walking logic and cuts its run into legs: a wait, then a walk.
template <typename Logic>
std::vector<Leg> Legs(Logic& logic, BasicCharacter& body, int count) {
  std::vector<Leg> out;
  Leg leg{0, {}, 0};
  for (int k = 0; k < 5000 && static_cast<int>(out.size()) < count; ++k) {
    const bool waiting = logic.sub_state == Logic::SUB_STATE::WAIT;
    logic.RunNornal();
    if (waiting) {
      leg.waits += 1;
    } else {
      leg.walk += 1;
      if (logic.sub_state == Logic::SUB_STATE::WAIT) {
        leg.end = body.next_pos;
        out.push_back(leg);
        leg = Leg{0, {}, 0};
      }
    }
  }
  return out;
}

TEST_F(NpcLogicTest, TheTwoPlaceGuardWaitsThenWalksBackAndForth) {
  struct Case {
    float speed;
    int waits;
    float step;
  };
  for (const Case& c : {Case{1, 31, 0.13333334f}, Case{2, 16, 0.26666668f}}) {
    NpcLogic::enemy_speed = c.speed;
    BasicCharacter body;
    NpcLogic002 logic;
    logic.character = &body;
    logic.start_pos = {0, 0, 0};
    logic.end_pos = {4.05f, 0, 0};
    body.next_pos = logic.start_pos;
    glm::vec3 before = body.next_pos;
    for (int k = 0; k < c.waits; ++k) logic.RunNornal();
    logic.RunNornal();
    EXPECT_NEAR(glm::distance(body.next_pos, before), c.step, 1e-5f) << "speed " << c.speed;
    logic = NpcLogic002{};
    logic.character = &body;
    logic.end_pos = {4.05f, 0, 0};
    body.next_pos = {0, 0, 0};
    std::vector<Leg> legs = Legs(logic, body, 4);
    ASSERT_EQ(legs.size(), 4u);
    const int walk = static_cast<int>(std::ceil(4.05f / c.step)) + 1;  // the last step moves nothing
    for (size_t i = 0; i < legs.size(); ++i) {
      EXPECT_EQ(legs[i].waits, c.waits) << "leg " << i << " speed " << c.speed;
      EXPECT_EQ(legs[i].walk, walk) << "leg " << i;
      EXPECT_LT(glm::distance(legs[i].end, i % 2 == 0 ? logic.end_pos : logic.start_pos), 1e-5f) << "leg " << i;
    }
  }
}

// With places P0 .. Pn the guard visits P1, P2 .. Pn, Pn-1 .. P0, P1 ...,
// waiting once at every place, ends included.
TEST_F(NpcLogicTest, TheChainGuardWalksToTheEndAndBack) {
  struct Case {
    int places;
    std::vector<int> order;
  };
  const Case cases[] = {
      {2, {1, 0, 1, 0}},
      {3, {1, 2, 1, 0, 1, 2, 1}},
      {4, {1, 2, 3, 2, 1, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    BasicCharacter body;
    NpcLogic003 logic;
    logic.character = &body;
    for (int i = 0; i < c.places; ++i) logic.pos_list.push_back({i * 2.0f, 0, -(i % 2) * 1.0f});
    body.next_pos = logic.pos_list[0];
    std::vector<Leg> legs = Legs(logic, body, static_cast<int>(c.order.size()));
    ASSERT_EQ(legs.size(), c.order.size()) << c.places;
    for (size_t i = 0; i < legs.size(); ++i) {
      EXPECT_LT(glm::distance(legs[i].end, logic.pos_list[static_cast<size_t>(c.order[i])]), 1e-5f)
          << c.places << " places, leg " << i;
      EXPECT_EQ(legs[i].waits, 31) << c.places << " places, leg " << i;
    }
  }
  BasicCharacter body;
  NpcLogic003 single;
  single.character = &body;
  single.pos_list = {{1, 0, 1}};
  body.next_pos = {5, 0, 5};
  for (int k = 0; k < 100; ++k) single.RunNornal();
  EXPECT_EQ(body.next_pos, glm::vec3(5, 0, 5)) << "one place: nothing to walk";
}

// Drawn off its walk by a chase, the guard returns to the chase start and
// then goes on to the place it was heading for.
TEST_F(NpcLogicTest, AfterRecoverTheWalkGoesOnToThePlaceItWasHeadingFor) {
  const glm::vec3 a{10, 0, -20}, b{16, 0, -20};
  NpcAI* ai = Running(Node(a, 90, Points({b})));
  auto* logic = dynamic_cast<NpcLogic002*>(ai->npc_logic.get());
  ASSERT_NE(logic, nullptr);
  for (int k = 0; k < 50; ++k) Step();  // waited 31, walking east
  ASSERT_EQ(logic->sub_state, NpcLogic002::SUB_STATE::MOVE);
  ASSERT_EQ(logic->pos_index, 1);
  const glm::vec3 pc = Pos(*ai) + glm::vec3(3, 0, 2);  // ahead, a little to the side
  Step(pc);
  ASSERT_EQ(ai->mode, NpcAI::MODE::CHASE);
  // Where the guard stood at the start of the step that saw the player.
  const glm::vec3 chase_start = ai->recover_pos;
  EXPECT_NEAR(Flat(chase_start, Pos(*ai)), 0.13333334f, 1e-4f);
  for (int k = 0; k < 50; ++k) Step(pc);
  EXPECT_GT(Flat(Pos(*ai), chase_start), 1.0f) << "the chase did not move the guard";
  int steps = 0;
  while (ai->mode != NpcAI::MODE::NORMAL && steps++ < 300) Step();
  ASSERT_EQ(ai->mode, NpcAI::MODE::NORMAL);
  EXPECT_LT(Flat(Pos(*ai), chase_start), 0.01f);
  EXPECT_EQ(logic->pos_index, 1) << "the patrol was frozen during the chase";
  steps = 0;
  while (logic->sub_state == NpcLogic002::SUB_STATE::MOVE && steps++ < 300) Step();
  EXPECT_LT(Flat(Pos(*ai), b), 0.01f) << "did not go on to the far end";
}

}  // namespace
}  // namespace heist
