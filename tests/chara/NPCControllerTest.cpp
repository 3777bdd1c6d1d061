// The guard controller: ids, counts, the touch test, the chase switch and
// the group operations.
#include "GuardFixture.h"

#include "game/chara/CharController.h"

namespace heist {
namespace {

// The tests share the fixture's controller, templates and configuration. Its Step() updates the
// guards first and then runs the sight and touch checks, with the player far away unless a
// position is passed.
class NPCControllerTest : public GuardFixture {};

TEST_F(NPCControllerTest, IdsFollowTheNodeOrderAndReachTheDeathCallback) {
  const float xs[] = {5.0f, 15.0f, 25.0f};
  std::vector<Transform*> nodes;
  for (float x : xs) nodes.push_back(Node({x, 0, -20}, 0));
  // The returned id is the guard's index in npcList, and the same number is later handed to the
  // death callback.
  for (size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(npc->AddNPC(nodes[i], NPCController::NPC_TYPE_ID::NPC_0001, [this](int32_t id) { dead.push_back(id); }),
              static_cast<int32_t>(i));
  ASSERT_EQ(npc->GetTotalCount(), 3);
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(npc->npcList[i]->target_transform, nodes[i]);
    EXPECT_LT(glm::distance(Pos(*npc->npcList[i]), nodes[i]->position()), 1e-5f);
    EXPECT_EQ(&npc->npcList[i]->character.model->transform().parent()->gameObject(), npc->gameObject());
  }
  npc->SetStartState();
  // This step takes the guards from START to RUN before any of them is killed.
  Step();
  npc->npcList[2]->Die(NpcAI::DIE_REACTION::GUN);
  npc->npcList[0]->Die(NpcAI::DIE_REACTION::PRESS);
  // A death runs for 60 steps and reports on the 61st. One step more would repeat the callbacks
  // and add further ids to the list. Guard 2 is killed first, yet 0 is reported first: both finish
  // on the same step, in list order.
  for (int k = 0; k < 61; ++k) Step();
  EXPECT_EQ(dead, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(npc->GetDeadCount(), 2);
}

// A guard is built on its node: body, shadow and cone where the node is,
// the node's scale on the body (a mirrored node gives a mirrored guard)
// and the mark turned to face the camera whatever the node's facing.
TEST_F(NPCControllerTest, AGuardIsBuiltOnItsNode) {
  const glm::vec3 at{12.0f, 0.0f, -7.0f};
  NpcAI* ai = Add(Node(at, 90.0f, {}, {-1.0f, 1.0f, 1.0f}));
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->character.next_scl, glm::vec3(-1.0f, 1.0f, 1.0f));
  EXPECT_LT(glm::distance(ai->character.next_pos, at), 1e-5f);
  // A quaternion and its negative are the same rotation, hence the absolute value. The dot product
  // is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
  EXPECT_GT(std::abs(glm::dot(ai->character.next_rotation, BasicCharacter::Yaw(180.0f))), 0.9999f)
      << "faces the camera for the introduction";
  // This node has no patrol points, so the guard stands and keeps the node's 90 degrees for play.
  // With points, init_rot would be the camera's 180.
  EXPECT_GT(std::abs(glm::dot(ai->init_rot, BasicCharacter::Yaw(90.0f))), 0.9999f);
  // These three hang under the controller, not under the body, so they do not inherit the body's
  // mirrored scale or its movement.
  for (GameObject* o : {ai->character.shadow, ai->eff_search, ai->eff_exmark}) {
    ASSERT_NE(o, nullptr);
    EXPECT_LT(glm::distance(o->transform().position(), at), 1e-5f) << o->name();
    EXPECT_EQ(o->transform().parent(), npc->transform()) << o->name();
  }
  EXPECT_GT(std::abs(glm::dot(ai->eff_exmark->transform().rotation(), BasicCharacter::Yaw(180.0f))), 0.9999f);
  npc->SetStartState();
  EXPECT_EQ(Model(*ai).localScale(), glm::vec3(-1.0f, 1.0f, 1.0f));
}

TEST_F(NPCControllerTest, AStageWithoutGuards) {
  EXPECT_EQ(npc->GetTotalCount(), 0);
  EXPECT_EQ(npc->GetDeadCount(), 0);
  EXPECT_FALSE(npc->NpcChase({0, 0, 0}));
  EXPECT_EQ(npc->FirstInReach({0, 0, 0}), -1);
}

// 3D distance below 1.5: a guard at the top of its hop is out of reach.
TEST_F(NPCControllerTest, TheTouchTestCatchesBelowOneAndAHalf) {
  struct Case {
    const char* what;
    glm::vec3 guard_offset;  // from the player
    bool caught;
  };
  // The limit itself is excluded. At the hop's top the distance is sqrt(1 + 4) = 2.24, out of
  // reach; at height 0.618 it is sqrt(1 + 0.38) = 1.18, within it.
  const Case cases[] = {
      {"1.49 behind the guard", {0, 0, 1.49f}, true},  {"1.5 away", {0, 0, 1.5f}, false},
      {"1.49 to the side", {1.49f, 0, 0}, true},       {"at the top of the hop, 1 away", {1.0f, 2.0f, 0}, false},
      {"in the hop's rise, 1 away", {1.0f, 0.618f, 0}, true},
  };
  const glm::vec3 pc{20, 0, -20};
  // Added first, so it holds index 0 and the guard under test index 1. It stands about 21 from the
  // player, clear of every case.
  NpcAI* far_guard = Running(Node({5, 0, -5}, 0));
  NpcAI* ai = Running(Node({30, 0, -30}, 0));
  for (const Case& c : cases) {
    Model(*ai).SetPosition(pc + c.guard_offset);
    // NpcChase is called without UpdateOne, so no guard update moves the model off the offset just
    // set.
    EXPECT_EQ(npc->NpcChase(pc), c.caught) << c.what;
    EXPECT_EQ(npc->FirstInReach(pc), c.caught ? 1 : -1) << c.what;
  }
  Model(*far_guard).SetPosition(pc + glm::vec3(0, 0, 1.0f));
  EXPECT_EQ(npc->FirstInReach(pc), 0) << "the first guard in list order";
  far_guard->Die(NpcAI::DIE_REACTION::STOP);
  // The other guard is moved out of reach so that only the dying one, 1 away, could catch.
  Model(*ai).SetPosition(pc + glm::vec3(10, 0, 0));
  EXPECT_FALSE(npc->NpcChase(pc)) << "a dying guard does not catch";
  NpcAI* starting = Add(Node({40, 0, -40}, 0));
  // No step follows, so this guard is still in START when the touch test runs.
  starting->SetStartState();
  Model(*starting).SetPosition(pc);
  EXPECT_FALSE(npc->NpcChase(pc)) << "a starting guard does not catch";
}

// With chasing off guards are blind and touch nobody, but still patrol.
TEST_F(NPCControllerTest, ChaseDisabledMakesGuardsBlindHarmlessAndStillPatrolling) {
  config->chase_enable = false;
  NpcAI* ai = Running(Node({10, 0, -20}, 90, Points({{16, 0, -20}})));
  const glm::vec3 start = Pos(*ai);
  bool caught = false;
  // Step stands left of the || so that it still runs once caught is true. The player is kept 1
  // ahead of the guard, in its cone and within reach.
  for (int k = 0; k < 60; ++k) caught = Step(Pos(*ai) + glm::vec3(1.0f, 0, 0)) || caught;
  EXPECT_FALSE(caught);
  EXPECT_EQ(ai->mode, NpcAI::MODE::NORMAL);
  EXPECT_TRUE(NpcAI::b_dbg_shearch_off);
  // At 0.1333 a step, 2 units take 15 walking steps, which leaves the rest of the 60 for the
  // guard's first wait.
  EXPECT_GT(Flat(Pos(*ai), start), 2.0f) << "the guard stopped patrolling";
  config->chase_enable = true;
  EXPECT_TRUE(Step(Pos(*ai) + glm::vec3(1.0f, 0, 0)));
  EXPECT_FALSE(NpcAI::b_dbg_shearch_off);
  // A missing configuration counts as chasing switched off, so the guards go blind again.
  npc->game_stage_config = nullptr;
  EXPECT_FALSE(Step(Pos(*ai))) << "no configuration: no catch";
  EXPECT_TRUE(NpcAI::b_dbg_shearch_off);
}

TEST_F(NPCControllerTest, AllKillTwiceKeepsTheFirstReaction) {
  NpcAI* a = Running(Node({5, 0, -5}, 0));
  NpcAI* b = Running(Node({15, 0, -5}, 0));
  a->Die(NpcAI::DIE_REACTION::FALL);
  Step();
  npc->AllKill();
  Step();
  npc->AllKill();
  EXPECT_EQ(a->die_reaction, NpcAI::DIE_REACTION::FALL);
  EXPECT_EQ(b->die_reaction, NpcAI::DIE_REACTION::STOP);
  // The first guard counts both steps, the second only the one after AllKill. No step follows the
  // second AllKill, so a restarted count would show here.
  EXPECT_EQ(a->die_cnt, 2) << "the second kill restarted the first guard's death";
  EXPECT_EQ(b->die_cnt, 1);
  // Dying guards count as dead at once, long before their 60 steps are over.
  EXPECT_EQ(npc->GetDeadCount(), 2);
}

TEST_F(NPCControllerTest, GroupOperations) {
  NpcAI* a = Running(Node({5, 0, -5}, 0));
  NpcAI* b = Running(Node({15, 0, -5}, 0));
  // Hidden so that the group calls below can be seen to treat it differently from the visible
  // guard.
  b->character.model->SetActive(false);
  npc->InitStartAnim();
  EXPECT_FALSE(a->character.b_update);
  const glm::vec3 held = Pos(*a);
  // Only the model is moved, not next_pos. While b_update is off, a step must not write the
  // guard's own position back over it.
  Model(*a).SetPosition(held + glm::vec3(0, 0, 3));  // the introduction places guards itself
  Step();
  EXPECT_LT(glm::distance(Pos(*a), held + glm::vec3(0, 0, 3)), 1e-6f);
  npc->EndStartAnim();
  EXPECT_TRUE(a->character.b_update && b->character.b_update);
  npc->LookCamera(true);
  EXPECT_EQ(a->i_look_camera, 30);
  EXPECT_EQ(b->i_look_camera, -1) << "a hidden guard does not look";
  npc->SearchMarkOff();
  EXPECT_FALSE(a->eff_search->activeSelf());
  EXPECT_TRUE(b->eff_search->activeSelf());
  // Templates and configuration go along with the guards, so both must be set again before this
  // controller can build guards that chase.
  npc->ClearData();
  EXPECT_EQ(npc->GetTotalCount(), 0);
  EXPECT_TRUE(npc->src_obj_map.empty());
  EXPECT_EQ(npc->transform()->childCount(), 0);
  EXPECT_EQ(npc->game_stage_config, nullptr);
}

TEST_F(NPCControllerTest, AGuardTypeWithoutTemplateIsLeftOutAndSaidSo) {
  npc->src_obj_map.clear();
  // The result is -1, which is no index into npcList, so a caller has to check it before using it
  // as one.
  EXPECT_EQ(npc->AddNPC(Node({5, 0, -5}, 0), NPCController::NPC_TYPE_ID::NPC_0001, nullptr), -1);
  EXPECT_EQ(npc->GetTotalCount(), 0);
}

// The character hub finds the guard controller on its child and starts the
// guards with the player.
TEST_F(NPCControllerTest, TheHubStartsTheGuards) {
  GameObject* hub = engine.CreateGameObject("CharController");
  // The parent is set before the hub component is added, because the link is expected right after
  // AddComponent, with no frame in between.
  npc->transform()->SetParent(&hub->transform());
  auto* chars = hub->AddComponent<CharController>();
  ASSERT_EQ(chars->npc_controller, npc);
  NpcAI* ai = Add(Node({5, 0, -5}, 0));
  ASSERT_EQ(ai->State(), NpcAI::STATE::NONE);
  chars->SetStartState();
  // No step has run since the start, so the state is START and not yet RUN.
  EXPECT_EQ(ai->State(), NpcAI::STATE::START);
  EXPECT_TRUE(ai->character.model->activeSelf());
}

}  // namespace
}  // namespace heist
