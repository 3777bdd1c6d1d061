// Every packaged stage's walking guards, alone (chasing off) on the real
// maze with their real bodies: each must reach each of its patrol places
// in turn, waiting at each, over one full round, and no guard may die. A
// failure names the stage, the guard, the leg and where the guard was.
#include "StageGuardsFixture.h"
#include "engine/core/Application.h"

#include "game/chara/NpcLogic002.h"
#include "game/chara/NpcLogic003.h"

#include <fmt/format.h>

namespace heist {
namespace {

struct Patrol {
  std::vector<glm::vec3> places;  // the places of one full round, in visiting order
  size_t reached = 0;
  bool was_waiting = true;
};

// The places one full round visits: to the far end and back.
Patrol PatrolOf(const NpcAI& ai) {
  Patrol p;
  if (auto* two = dynamic_cast<const NpcLogic002*>(ai.npc_logic.get())) {
    p.places = {two->end_pos, two->start_pos};
  } else if (auto* chain = dynamic_cast<const NpcLogic003*>(ai.npc_logic.get())) {
    const auto& l = chain->pos_list;
    for (size_t i = 1; i < l.size(); ++i) p.places.push_back(l[i]);
    for (size_t i = l.size() - 1; i-- > 0;) p.places.push_back(l[i]);
  }
  return p;
}

bool Waiting(const NpcAI& ai) {
  if (auto* two = dynamic_cast<const NpcLogic002*>(ai.npc_logic.get()))
    return two->sub_state == NpcLogic002::SUB_STATE::WAIT;
  if (auto* chain = dynamic_cast<const NpcLogic003*>(ai.npc_logic.get()))
    return chain->sub_state == NpcLogic003::SUB_STATE::WAIT;
  return true;
}

// One case per packaged stage, so each stage's 6000 steps run (and time
// out) on their own.
class PatrolTest : public StageGuardsFixture, public ::testing::WithParamInterface<std::string> {};

TEST(PatrolStagesTest, AtLeastTheFirstTenStagesArePackaged) {
  EXPECT_GE(PackagedStageIds(Application().assetRoot()).size(), 10u);
}

TEST_P(PatrolTest, EveryWalkingGuardReachesEachPatrolPlaceInTurn) {
  constexpr int kSteps = 6000;  // 100 s of play: several rounds of the longest patrol
  const std::string& id = GetParam();
  ASSERT_TRUE(Build(id)) << "stage " << id;
  config->chase_enable = false;
  pc->character.model->transform().SetPosition({1000, 0, 1000});  // out of every guard's way
  pc->character.next_pos = {1000, 0, 1000};
  std::vector<Patrol> patrols;
  for (NpcAI* ai : npc->npcList) patrols.push_back(PatrolOf(*ai));
  for (int k = 0; k < kSteps; ++k) {
    Step();
    for (size_t g = 0; g < patrols.size(); ++g) {
      NpcAI& ai = *npc->npcList[g];
      Patrol& p = patrols[g];
      const bool waiting = Waiting(ai);
      if (waiting && !p.was_waiting && p.reached < p.places.size()) {
        glm::vec3 at = ai.character.model->transform().position();
        const glm::vec3& want = p.places[p.reached];
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(want.x, want.z)) < 0.01f)
          p.reached += 1;
        else
          ADD_FAILURE() << fmt::format("stage {} {} leg {}: stopped at ({:.2f}, {:.2f}) short of ({}, {})", id,
                                       ai.target_transform->gameObject().name(), p.reached + 1, at.x, at.z,
                                       want.x, want.z);
      }
      p.was_waiting = waiting;
    }
  }
  for (size_t g = 0; g < patrols.size(); ++g) {
    NpcAI& ai = *npc->npcList[g];
    EXPECT_NE(ai.State(), NpcAI::STATE::DIE) << "stage " << id << " guard " << g;
    const Patrol& p = patrols[g];
    const glm::vec3 at = ai.character.model->transform().position();
    for (size_t leg = p.reached; leg < p.places.size(); ++leg)
      ADD_FAILURE() << fmt::format("stage {} {} leg {} of {}: never reached ({}, {}); the guard is at ({:.2f}, {:.2f})",
                                   id, ai.target_transform->gameObject().name(), leg + 1, p.places.size(),
                                   p.places[leg].x, p.places[leg].z, at.x, at.z);
  }
}

INSTANTIATE_TEST_SUITE_P(Packaged, PatrolTest, ::testing::ValuesIn(PackagedStageIds(Application().assetRoot())),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace heist
