// Once a stage stands, a game step (the player walking into walls, every
// guard patrolling, looking, turning its cone and chasing) allocates
// nothing on the heap.
#include "StageGuardsFixture.h"

#include "support/AllocationCounter.h"

namespace heist {
namespace {

class GameStepAllocationTest : public StageGuardsFixture {};

// The spot 3 ahead of the first guard that would see the player there.
bool InViewOfAGuard(NPCController& npc, glm::vec3& out) {
  for (NpcAI* ai : npc.npcList) {
    Transform& m = ai->character.model->transform();
    glm::vec3 p = m.position() + m.forward() * 3.0f;
    p.y = 0.0f;
    if (ai->SubCheckLook(p, NpcAI::default_search_distance, 90.0f)) {
      out = p;
      return true;
    }
  }
  return false;
}

TEST_F(GameStepAllocationTest, AGameStepAllocatesNothing) {
  ASSERT_TRUE(Build("XX03"));
  ASSERT_GT(npc->GetTotalCount(), 0);
  engine.input().SetKey(KeyCode::Right, true);
  engine.input().SetKey(KeyCode::Up, true);
  for (int k = 0; k < 120; ++k) Step();  // every guard past its first wait, the player against a wall
  {
    test::CountAllocations count;
    for (int k = 0; k < 300; ++k) Step();
    EXPECT_EQ(count.count(), 0) << "while patrolling";
  }
  glm::vec3 spot;
  ASSERT_TRUE(InViewOfAGuard(*npc, spot)) << "no guard in XX03 sees 3 ahead of itself";
  engine.input().SetKey(KeyCode::Right, false);
  engine.input().SetKey(KeyCode::Up, false);
  pc->character.model->transform().SetPosition(spot);
  pc->character.next_pos = spot;
  bool chased = false;
  test::CountAllocations count;
  for (int k = 0; k < 120; ++k) {
    Step();
    for (NpcAI* ai : npc->npcList) chased = chased || ai->mode == NpcAI::MODE::CHASE;
  }
  EXPECT_EQ(count.count(), 0) << "while seeing and chasing";
  EXPECT_TRUE(chased) << "no guard chased: the chase was not measured";
}

}  // namespace
}  // namespace heist
