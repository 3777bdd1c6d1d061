// The guard's brain: what it sees, the surprise hop and the run, losing
// and re-seeing the player, the deaths, the cone pieces at a wall and the
// start pose.
#include "GuardFixture.h"

#include "engine/render/Camera.h"
#include "game/app/NodeChecker.h"

#include "game/chara/NpcLogic001.h"
#include "game/chara/NpcLogic002.h"
#include "game/chara/NpcLogic003.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace heist {
namespace {

const glm::vec3 kAt{20.0f, 0.0f, -20.0f};

// A point `dist` away from kAt at `deg` degrees from +Z (towards +X).
glm::vec3 Around(float dist, float deg) {
  float a = glm::radians(deg);
  return kAt + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * dist;
}

class NpcAITest : public GuardFixture {};

TEST_F(NpcAITest, SightRangeConeContactAndWalls) {
  // Cell (20, 19) spans z -19.5 .. -18.5 right in front of a guard at kAt.
  walls.wallBlock2D.Set(20, 19, true);
  struct Case {
    const char* what;
    glm::vec3 guard;
    glm::vec3 pc;
    float dist, angle;
    bool seen;
  };
  const glm::vec3 left{10.0f, 0.0f, -10.0f};  // open ground, away from the block
  auto From = [](glm::vec3 g, float d, float deg) { return g + (Around(d, deg) - kAt); };
  const Case cases[] = {
      {"5.9 ahead", left, From(left, 5.9f, 0), 6, 90, true},
      {"6.1 ahead", left, From(left, 6.1f, 0), 6, 90, false},
      {"3 away at 50 degrees", left, From(left, 3, 50), 6, 90, true},
      {"3 away at -50 degrees", left, From(left, 3, -50), 6, 90, true},
      {"3 away at 60 degrees", left, From(left, 3, 60), 6, 90, false},
      {"3 behind", left, From(left, 3, 180), 6, 90, false},
      {"0.2 behind", left, From(left, 0.2f, 180), 6, 90, true},
      {"chasing: 11.9 behind", left, From(left, 11.9f, 180), 12, -1, true},
      {"chasing: 11.9 to the side", left, From(left, 11.9f, 90), 12, -1, true},
      {"chasing: 12.1 behind", left, From(left, 12.1f, 180), 12, -1, false},
      {"3 ahead behind the block", kAt, Around(3, 0), 6, 90, false},
      {"chasing: 3 ahead behind the block", kAt, Around(3, 0), 12, -1, false},
      {"0.2 across the block's edge", {20, 0, -19.6f}, {20, 0, -19.4f}, 6, 90, true},
  };
  NpcAI* ai = Running(Node(kAt, 0));
  for (const Case& c : cases) {
    Model(*ai).SetPosition(c.guard);
    EXPECT_EQ(ai->SubCheckLook(c.pc, c.dist, c.angle), c.seen) << c.what;
  }
  Model(*ai).SetPosition(left);
  NpcAI::b_dbg_shearch_off = true;
  EXPECT_FALSE(ai->SubCheckLook(From(left, 3, 0), 6, 90)) << "blind while chases are off";
  EXPECT_FALSE(ai->SubCheckLook(From(left, 0.1f, 0), 6, 90)) << "blind even in contact";
}

// Counting the guard's steps after the sighting: a creep of 0.001 for
// steps 1 to 39 with the hop over steps 31 to 39, then the run.
TEST_F(NpcAITest, SurpriseCreepHopAndRunAtEitherSpeed) {
  for (float speed : {1.0f, 2.0f}) {
    NpcLogic::enemy_speed = speed;
    NpcAI* ai = Running(Node(kAt, 0));
    const glm::vec3 pc = Around(5.0f, 0);
    EXPECT_FALSE(Step(pc));
    ASSERT_EQ(ai->mode, NpcAI::MODE::CHASE) << speed;
    EXPECT_TRUE(MarkOn(*ai));
    EXPECT_EQ(ai->chase_pos, pc);
    glm::vec3 last = Pos(*ai);
    for (int k = 1; k <= 42; ++k) {
      Step(pc);
      glm::vec3 p = Pos(*ai);
      float moved = Flat(p, last);
      last = p;
      if (k <= 39)
        EXPECT_NEAR(moved, 0.001f, 1e-5f) << "step " << k << " speed " << speed;
      else
        EXPECT_NEAR(moved, 0.18333334f * speed, 1e-5f) << "step " << k << " speed " << speed;
      float hop = k >= 31 && k <= 39 ? std::abs(std::sin((k - 30) * 0.1f * glm::pi<float>())) * 2.0f : 0.0f;
      EXPECT_NEAR(p.y, hop, 1e-3f) << "step " << k;
      if (k == 31 || k == 39) {
        EXPECT_NEAR(p.y, 0.618f, 1e-3f) << "step " << k;
      }
      if (k == 35) {
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
      }
      EXPECT_EQ(ai->mode, NpcAI::MODE::CHASE) << "step " << k;
    }
    npc->ClearData();
    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->game_stage_config = config;
  }
}

// The touch test is 3D: a guard 1.3 from the player catches it while it
// creeps, but not while its hop lifts it above 0.75 (steps 32 to 38).
TEST_F(NpcAITest, AGuardHighInItsHopDoesNotCatch) {
  NpcAI* ai = Running(Node(kAt, 0));
  const glm::vec3 pc = Around(1.3f, 0);
  EXPECT_TRUE(Step(pc)) << "sighted and in reach";
  ASSERT_EQ(ai->mode, NpcAI::MODE::CHASE);
  for (int k = 1; k <= 39; ++k) EXPECT_EQ(Step(pc), k < 32 || k > 38) << "step " << k << ", height " << Pos(*ai).y;
}

// Every check of a chase takes the player's new position, in any
// direction: a player that slips round to the guard's side during the
// surprise is run at there, not where it was first seen.
TEST_F(NpcAITest, TheChaseRunsAtWhereThePlayerIsNow) {
  NpcAI* ai = Running(Node(kAt, 0));
  Step(Around(5.0f, 0));
  ASSERT_EQ(ai->mode, NpcAI::MODE::CHASE);
  const glm::vec3 now = Around(5.0f, 100);  // out of the cone, in chase range
  for (int k = 1; k <= 39; ++k) Step(now);
  EXPECT_EQ(ai->chase_pos, now);
  const glm::vec3 before = Pos(*ai);
  Step(now);
  EXPECT_NEAR(Flat(before, now) - Flat(Pos(*ai), now), 0.18333334f, 1e-4f) << "the run is not towards the player";
}

// Through the guard's own check: patrolling or walking back, it sees 6 far
// inside its cone, and 0.25 round it.
TEST_F(NpcAITest, APatrollingOrReturningGuardSeesOnlyInItsCone) {
  struct Case {
    float dist, deg;
    bool seen;
  };
  const Case cases[] = {{5.9f, 0, true}, {6.1f, 0, false}, {3, 50, true},     {3, -60, false},
                        {3, 180, false}, {8, 0, false},    {0.2f, 180, true}, {0.2f, 90, true}};
  for (NpcAI::MODE mode : {NpcAI::MODE::NORMAL, NpcAI::MODE::RECOVER}) {
    for (const Case& c : cases) {
      NpcAI* ai = Running(Node(kAt, 0));
      ai->mode = mode;
      EXPECT_EQ(ai->CheckLook(Around(c.dist, c.deg)), c.seen)
          << static_cast<int>(mode) << ": " << c.dist << " at " << c.deg;
      EXPECT_EQ(ai->mode, c.seen ? NpcAI::MODE::CHASE : mode);
      EXPECT_EQ(ai->chase_wait, c.seen ? 40 : 0);
      EXPECT_EQ(ai->search_distance, 6.0f);
      npc->ClearData();
      npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
      npc->game_stage_config = config;
    }
  }
}

// A chasing guard keeps the player up to 12 away in any direction, walls
// permitting, and loses it beyond.
TEST_F(NpcAITest, AChaseFollowsUpTo12AnyWay) {
  struct Case {
    float dist, deg;
    bool kept;
  };
  const Case cases[] = {{11.9f, 180, true}, {11.9f, 90, true}, {12.1f, 180, false}, {8.0f, -120, true}};
  for (const Case& c : cases) {
    NpcAI* ai = Running(Node(kAt, 0));
    Step(Around(5.0f, 0));
    ASSERT_EQ(ai->mode, NpcAI::MODE::CHASE);
    Step(Around(c.dist, c.deg));
    EXPECT_EQ(ai->mode, c.kept ? NpcAI::MODE::CHASE : NpcAI::MODE::RECOVER) << c.dist << " at " << c.deg;
    EXPECT_EQ(MarkOn(*ai), c.kept) << c.dist << " at " << c.deg;
    npc->ClearData();
    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->game_stage_config = config;
  }
}

// After the player is lost the guard walks back at the patrol pace (scaled
// by the guard speed), and once it patrols again its cone is drawn for
// range 6 again, not for the chase's 12.
TEST_F(NpcAITest, TheWalkBackIsAtPatrolPaceAndTheConeShrinksBackToRange6) {
  for (float speed : {1.0f, 2.0f}) {
    NpcLogic::enemy_speed = speed;
    NpcAI* ai = Running(Node(kAt, 0));
    const glm::vec3 pc = Around(4.0f, 0);
    Step(pc);
    for (int k = 1; k <= 42; ++k) Step(pc);  // surprise over, three steps of running
    Step(kFar);
    ASSERT_EQ(ai->mode, NpcAI::MODE::RECOVER) << speed;
    glm::vec3 last = Pos(*ai);
    Step(kFar);
    EXPECT_NEAR(Flat(Pos(*ai), last), 0.13333334f * speed, 1e-5f) << "speed " << speed;
    for (int k = 0; k < 100 && ai->mode != NpcAI::MODE::NORMAL; ++k) Step(kFar);
    ASSERT_EQ(ai->mode, NpcAI::MODE::NORMAL) << speed;
    Step(kFar);
    EXPECT_EQ(ai->eff_search->transform().localScale(), glm::vec3(3.0f, 1.0f, 3.0f)) << "speed " << speed;
    npc->ClearData();
    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->game_stage_config = config;
  }
}

// While the characters are paused a guard neither walks nor counts: its
// patrol and its surprise go on from where they stopped.
TEST_F(NpcAITest, APausedGuardHoldsItsWalkAndItsSurprise) {
  NpcAI* walker = Running(Node(kAt, 90, Points({kAt + glm::vec3(8, 0, 0)})));
  NpcAI* looker = Running(Node({10.0f, 0.0f, -10.0f}, 0));
  const glm::vec3 pc{10.0f, 0.0f, -6.0f};  // 4 ahead of the looker, far from the walker
  for (int k = 0; k < 40; ++k) Step();     // the walker is past its first wait
  Step(pc);
  ASSERT_EQ(looker->mode, NpcAI::MODE::CHASE);
  Step(pc);
  const int32_t wait = looker->chase_wait;
  const glm::vec3 at = Pos(*walker), next = walker->character.next_pos;
  BasicCharacter::share_data.isPause = true;
  for (int k = 0; k < 20; ++k) Step(pc);
  EXPECT_EQ(Pos(*walker), at);
  EXPECT_EQ(walker->character.next_pos, next) << "the patrol ran on during the pause";
  EXPECT_EQ(looker->chase_wait, wait) << "the surprise ran on during the pause";
  BasicCharacter::share_data.isPause = false;
  Step(pc);
  EXPECT_NEAR(Flat(Pos(*walker), at), 0.13333334f, 1e-5f);
  EXPECT_EQ(looker->chase_wait, wait - 1);
}

TEST_F(NpcAITest, SlowModeRunsAtAFifth) {
  NpcLogic::slow_mode = true;
  NpcAI* ai = Running(Node(kAt, 0));
  const glm::vec3 pc = Around(5.0f, 0);
  Step(pc);
  for (int k = 1; k <= 40; ++k) Step(pc);
  glm::vec3 before = Pos(*ai);
  Step(pc);
  EXPECT_NEAR(Flat(Pos(*ai), before), 0.18333334f * 0.2f, 1e-5f);
}

// Lost behind a wall, the guard walks back; seen again on the way, it is
// surprised again for the full 40 steps; back at the chase start it
// patrols again.
TEST_F(NpcAITest, LosingAndReSeeingRestartsTheSurpriseAndRecoverEndsAtTheChaseStart) {
  NpcAI* ai = Running(Node(kAt, 0));
  const glm::vec3 start = Pos(*ai);
  const glm::vec3 pc = Around(4.0f, 0);
  Step(pc);
  for (int k = 0; k < 45; ++k) Step(pc);  // surprise over, running
  ASSERT_GT(Flat(Pos(*ai), start), 0.5f);
  EXPECT_LT(glm::distance(ai->recover_pos, start), 1e-4f) << "where the guard stood when it saw the player";
  Step(kFar);  // beyond 12: lost
  EXPECT_EQ(ai->mode, NpcAI::MODE::RECOVER);
  EXPECT_FALSE(MarkOn(*ai));
  Step(kFar);
  Step(kFar);
  ASSERT_EQ(ai->mode, NpcAI::MODE::RECOVER);
  // Seen again, ahead of the guard as it walks back.
  Model(*ai).SetRotation(BasicCharacter::Yaw(180.0f));
  ai->character.next_rotation = BasicCharacter::Yaw(180.0f);
  const glm::vec3 back = Pos(*ai) + glm::vec3(0, 0, -3);
  EXPECT_TRUE(npc->npcList[0]->CheckLook(back));
  EXPECT_EQ(ai->mode, NpcAI::MODE::CHASE);
  EXPECT_EQ(ai->chase_wait, 40);
  EXPECT_TRUE(MarkOn(*ai));
  npc->NpcChase(back);  // chase_pos is refreshed before the guard moves
  glm::vec3 last = Pos(*ai);
  for (int k = 1; k <= 39; ++k) {
    Step(back);
    EXPECT_NEAR(Flat(Pos(*ai), last), 0.001f, 1e-5f) << "step " << k;
    last = Pos(*ai);
  }
  Step(back);
  EXPECT_NEAR(Flat(Pos(*ai), last), 0.18333334f, 1e-5f);

  for (int k = 0; k < 10 && ai->mode != NpcAI::MODE::RECOVER; ++k) Step(kFar);
  ASSERT_EQ(ai->mode, NpcAI::MODE::RECOVER);
  int steps = 0;
  while (ai->mode == NpcAI::MODE::RECOVER && steps < 200) {
    Step(kFar);
    ++steps;
  }
  EXPECT_EQ(ai->mode, NpcAI::MODE::NORMAL) << "never got back";
  EXPECT_LT(Flat(Pos(*ai), start), 0.01f);
}

TEST_F(NpcAITest, EveryDeathPlaysItsAnimationAndEndsAfter60Steps) {
  struct Case {
    NpcAI::DIE_REACTION reaction;
    const char* param;
    bool shadow_at_once;
  };
  const Case cases[] = {
      {NpcAI::DIE_REACTION::NONE, "test", false},          {NpcAI::DIE_REACTION::FALL, "death_hole", true},
      {NpcAI::DIE_REACTION::GUN, "death_turret", false},   {NpcAI::DIE_REACTION::PRESS, "death_weight", false},
      {NpcAI::DIE_REACTION::SPIKE, "death_toge", false},   {NpcAI::DIE_REACTION::STOP, "test", false},
  };
  const char* const all[] = {"test", "death_hole", "death_turret", "death_weight", "death_toge"};
  for (const Case& c : cases) {
    dead.clear();
    NpcAI* ai = Running(Node(kAt, 0));
    const int32_t id = npc->GetTotalCount() - 1;
    Anim(*ai).SetBool("moving", true);
    ai->Die(c.reaction);
    EXPECT_EQ(ai->State(), NpcAI::STATE::DIE);
    Step();
    for (const char* p : all) EXPECT_EQ(Anim(*ai).GetBool(p), std::string(p) == c.param) << c.param << " / " << p;
    EXPECT_FALSE(Anim(*ai).GetBool("moving"));
    EXPECT_EQ(ai->character.shadow->activeSelf(), !c.shadow_at_once) << c.param;
    for (int k = 2; k <= 60; ++k) Step();
    EXPECT_TRUE(ai->character.model->activeSelf()) << c.param << ": hidden before 60 steps";
    EXPECT_TRUE(dead.empty());
    Step();
    EXPECT_FALSE(ai->character.model->activeSelf()) << c.param;
    EXPECT_FALSE(ai->character.shadow->activeSelf()) << c.param;
    EXPECT_EQ(dead, std::vector<int32_t>{id}) << c.param;
    Step();
    EXPECT_EQ(dead.size(), 2u) << "the callback repeats on later steps";
    npc->ClearData();
    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->game_stage_config = config;
  }
}

// A wall 1 ahead of a guard with range 6 (ray length 6 / 1.4): the centre
// piece halves its way to 1 / 4.2857 every step; the side pieces, whose
// rays meet the wall at 1 / cos 30, settle longer.
TEST_F(NpcAITest, ConePiecesApproachTheWallDistance) {
  for (int ix = 5; ix < 35; ++ix) walls.wallBlock2D.Set(ix, 19, true);  // face at z = -19.5
  NpcAI* ai = Running(Node({20.0f, 0.0f, -20.5f}, 0));
  const float centre = 1.0f / (6.0f / 1.4f);
  const float side = centre / std::cos(glm::radians(30.0f));
  float expect = 1.0f;
  for (int k = 1; k <= 12; ++k) {
    Step();
    expect = (expect + centre) * 0.5f;
    EXPECT_NEAR(ai->search_scales[1], expect, 1e-3f) << "step " << k;
  }
  EXPECT_NEAR(ai->search_scales[1], 0.233f, 1e-3f);
  EXPECT_NEAR(ai->search_scales[0], side, 1e-3f);
  EXPECT_NEAR(ai->search_scales[2], side, 1e-3f);
  Transform* cone = &ai->eff_search->transform();
  EXPECT_NEAR(cone->Find("center")->localScale().x, ai->search_scales[1], 1e-6f);
  EXPECT_NEAR(cone->Find("left")->localScale().z, ai->search_scales[0], 1e-6f);
  EXPECT_EQ(cone->localScale(), glm::vec3(3.0f, 1.0f, 3.0f));
  EXPECT_LT(glm::distance(cone->position(), Pos(*ai)), 1e-5f);
}

// A wall on one side only: the piece on that side shortens and the other
// two stay whole, so the pieces cannot trade places. The guard faces +Z;
// "left" looks 30 degrees towards -X, "right" 30 degrees towards +X. A
// column of blocks 1.5 to the side meets that ray 3 along (3 / 4.2857).
TEST_F(NpcAITest, EachConePieceLooksItsOwnWay) {
  struct Case {
    const char* what;
    int column;
    std::array<float, 3> scales;
  };
  const float cut = 3.0f / (6.0f / 1.4f);
  const Case cases[] = {
      {"wall on the left", 18, {cut, 1.0f, 1.0f}},
      {"wall on the right", 22, {1.0f, 1.0f, cut}},
  };
  for (const Case& c : cases) {
    walls.wallBlock2D.Create(40, 40);
    for (int iz = 14; iz <= 22; ++iz) walls.wallBlock2D.Set(c.column, iz, true);
    NpcAI* ai = Running(Node({20.0f, 0.0f, -20.5f}, 0));
    for (int k = 0; k < 16; ++k) Step();
    Transform* cone = &ai->eff_search->transform();
    const char* const names[3] = {"left", "center", "right"};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(ai->search_scales[i], c.scales[i], 1e-3f) << c.what << ", piece " << names[i];
      EXPECT_NEAR(cone->Find(names[i])->localScale().x, c.scales[i], 1e-3f) << c.what << ", piece " << names[i];
    }
    npc->ClearData();
    npc->src_obj_map[NPCController::NPC_TYPE_ID::NPC_0001] = guard_src.get();
    npc->game_stage_config = config;
  }
}

TEST_F(NpcAITest, TheConeHidesUnderTheFloorWhileChasing) {
  NpcAI* ai = Running(Node(kAt, 0));
  Step(Around(4.0f, 0));
  Step(Around(4.0f, 0));
  Transform* cone = &ai->eff_search->transform();
  EXPECT_NEAR(cone->position().y, -10.0f, 1e-5f);
  EXPECT_EQ(cone->localScale(), glm::vec3(0.0f, 1.0f, 0.0f));
  EXPECT_LT(Flat(ai->eff_exmark->transform().position(), Pos(*ai)), 1e-5f) << "the mark follows the guard";
}

// Standing guards keep the node's facing for play; walking guards face the
// camera until their first step. Everything is hidden until the start.
TEST_F(NpcAITest, InitChoosesTheLogicByPatrolPointsAndHidesTheGuard) {
  struct Case {
    std::vector<std::string> children;
    int logic;  // 1, 2 or 3
  };
  const Case cases[] = {
      {{}, 1},
      {{"tr_01", "tr_02-b", "tr_03", "tr_04-x"}, 1},
      {{"p_00"}, 2},
      {{"tr_01", "p_00"}, 2},
      {{"tr_05"}, 2},  // only tr_01 .. tr_04 are carried treasures
      {{"p_00", "tr_02", "p_01"}, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, glm::vec3>> kids;
    for (size_t i = 0; i < c.children.size(); ++i) kids.emplace_back(c.children[i], kAt + glm::vec3(i + 1.0f, 0, 0));
    NpcAI* ai = Add(Node(kAt, 90.0f, kids));
    const bool standing = c.logic == 1;
    EXPECT_EQ(dynamic_cast<NpcLogic001*>(ai->npc_logic.get()) != nullptr, c.logic == 1) << c.children.size();
    EXPECT_EQ(dynamic_cast<NpcLogic002*>(ai->npc_logic.get()) != nullptr, c.logic == 2) << c.children.size();
    EXPECT_EQ(dynamic_cast<NpcLogic003*>(ai->npc_logic.get()) != nullptr, c.logic == 3) << c.children.size();
    const float play_yaw = standing ? 90.0f : 180.0f;
    EXPECT_GT(std::abs(glm::dot(ai->init_rot, BasicCharacter::Yaw(play_yaw))), 0.9999f) << c.logic;
    EXPECT_GT(std::abs(glm::dot(Model(*ai).rotation(), BasicCharacter::Yaw(180.0f))), 0.9999f);
    EXPECT_FALSE(ai->character.model->activeSelf());
    EXPECT_FALSE(ai->character.shadow->activeSelf());
    EXPECT_FALSE(ai->eff_search->activeSelf());
    EXPECT_FALSE(ai->eff_exmark->activeSelf());
    EXPECT_EQ(ai->State(), NpcAI::STATE::NONE);
  }
  auto* logic = dynamic_cast<NpcLogic003*>(npc->npcList.back()->npc_logic.get());
  ASSERT_NE(logic, nullptr);
  ASSERT_EQ(logic->pos_list.size(), 3u);
  EXPECT_LT(glm::distance(logic->pos_list[0], kAt), 1e-4f);
  EXPECT_LT(glm::distance(logic->pos_list[1], kAt + glm::vec3(1, 0, 0)), 1e-4f);
  EXPECT_LT(glm::distance(logic->pos_list[2], kAt + glm::vec3(3, 0, 0)), 1e-4f)
      << "points in child order, treasures left out";

  npc->SetStartState();
  NpcAI* ai = npc->npcList.front();
  EXPECT_TRUE(ai->character.model->activeSelf());
  EXPECT_TRUE(ai->character.shadow->activeSelf());
  EXPECT_TRUE(ai->eff_search->activeSelf());
  EXPECT_TRUE(ai->eff_exmark->activeSelf());
  Step();
  EXPECT_EQ(ai->State(), NpcAI::STATE::RUN);
  EXPECT_EQ(ai->character.next_rotation, ai->init_rot);
}

// An interrupt replaces the state's move with its own for cnt steps.
TEST_F(NpcAITest, AnInterruptMovesTheGuardForItsSteps) {
  NpcAI* ai = Running(Node(kAt, 0, Points({kAt + glm::vec3(0, 0, 5)})));
  for (int k = 0; k < 40; ++k) Step();  // waiting over, walking towards +Z
  const glm::vec3 before = Pos(*ai);
  NpcAIInterrupt push;
  push.cnt = 3;
  push.f_move = [](const glm::vec3& p) { return p + glm::vec3(0.1f, 0, 0); };
  ai->AddInterrupt(push);
  for (int k = 0; k < 3; ++k) Step();
  EXPECT_NEAR(Pos(*ai).x - before.x, 0.3f, 1e-4f);
  EXPECT_NEAR(Pos(*ai).z, before.z, 1e-4f) << "the walk is replaced, not added to";
  EXPECT_FALSE(ai->interrupt.has_value());
  Step();
  EXPECT_GT(Pos(*ai).z, before.z + 0.1f) << "the walk goes on after it";
}

TEST_F(NpcAITest, TheHeadTurnsToTheCamera30FramesAfterLookCamera) {
  GameObject* cam = engine.CreateGameObject("Main Camera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition(kAt + glm::vec3(0, 0, -20));
  NpcAI* ai = Running(Node(kAt, 0));
  Transform* head = NodeChecker::FindByName(&Model(*ai), -1, "mofu_head");
  ASSERT_NE(head, nullptr);
  const glm::quat start = head->rotation();
  npc->LookCamera(true);
  EXPECT_EQ(ai->i_look_camera, 30);
  for (int f = 0; f < 29; ++f) engine.Frame(1.0f / 60.0f);
  EXPECT_GT(std::abs(glm::dot(head->rotation(), start)), 0.9999f) << "turned early";
  for (int f = 0; f < 30; ++f) engine.Frame(1.0f / 60.0f);
  glm::vec3 fwd = head->forward();
  EXPECT_LT(fwd.z, -0.99f) << "the head does not face the camera behind the guard";
  npc->LookCamera(false);
  EXPECT_EQ(ai->i_look_camera, -1);
}

}  // namespace
}  // namespace heist
