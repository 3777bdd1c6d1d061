// The walk planner on an open floor with no guards: where the walk may go
// before it meets its goal.
#include "tools/bot/SpaceTimePlanner.h"

#include "game/collision/WallCollision.h"
#include "tools/bot/GuardTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace heist {
namespace {

using Box = SpaceTimePlanner::Box;

class SpaceTimePlannerTest : public ::testing::Test {
 protected:
  // The places the walk passes, after each frame of the plan.
  std::vector<glm::vec3> Walk(const KeyPlan& plan, glm::vec3 start) {
    std::vector<glm::vec3> out;
    glm::vec3 pos = start, dir{0.0f, 0.0f, -1.0f};
    for (size_t i = 0; i < plan.size(); ++i) {
      const uint8_t keys = plan.at(i);
      pos = planner.Move(pos, dir, KeyPlan::DeltaX(keys), KeyPlan::DeltaZ(keys));
      out.push_back(pos);
    }
    return out;
  }

  WallCollision walls;
  GuardTimeline timeline;
  SpaceTimePlanner planner{walls, timeline};
};

// A one-shot button: the goal wants the player on it no sooner than frame
// 60; reaching it takes 20. Without the touch box the walk may stand on
// the button early and wait there, which would fire it too soon.
TEST_F(SpaceTimePlannerTest, TouchOnceBoxIsEnteredOnlyOnTheGoalFrame) {
  const glm::vec3 start{0.0f}, button{3.0f, 0.0f, 0.0f};
  const Box zone{{button.x - 1.5f, button.z - 1.5f}, {button.x + 1.5f, button.z + 1.5f}};
  const auto on = [zone](glm::vec3 p) { return zone.Contains({p.x, p.z}); };
  for (const bool once : {false, true}) {
    SpaceTimePlanner::Goal goal{[&](glm::vec3 p, long f) { return on(p) && f >= 60; }, button, 1.5f, -1};
    if (once) goal.touch_once.push_back(zone);
    const auto plan = planner.Plan(start, 0, goal);
    ASSERT_TRUE(plan) << "once " << once;
    EXPECT_GE(plan->size(), 60u);
    const std::vector<glm::vec3> walk = Walk(*plan, start);
    ASSERT_FALSE(walk.empty());
    EXPECT_TRUE(on(walk.back()));
    const auto early = std::count_if(walk.begin(), walk.end() - 1, on);
    if (once)
      EXPECT_EQ(early, 0) << "the walk touched the button before the goal frame";
    else
      EXPECT_GT(early, 0) << "the open walk should wait on the button (the case the box is for)";
  }
}

}  // namespace
}  // namespace heist
