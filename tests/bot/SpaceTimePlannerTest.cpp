// The planner on a small walled maze: the walk field's steps bound every
// walk from below and see the detour a wall forces, a goal the field shows
// out of reach fails before any space-time search, a goal of time alone is
// reached within the nodes a goal may cost, and a one-shot button is
// stepped on only when the goal is met.
#include "tools/bot/SpaceTimePlanner.h"

#include "game/collision/WallCollision.h"
#include "tools/bot/GuardTimeline.h"
#include "tools/bot/WalkField.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace heist {
namespace {

using Goal = SpaceTimePlanner::Goal;

// 14 by 16 cells, cell (ix, iy) centred on world (ix, 0, -iy): a border, a
// wall across row 7 open only at columns 9 to 11, and a closed room of
// columns 2 to 5 in rows 1 to 4 (its floor, cells 3-4 by 2-3, has no door).
class PlannerMaze : public ::testing::Test {
 protected:
  static constexpr int kW = 14, kH = 16;

  PlannerMaze() {
    wc.wallBlock2D.Create(kW, kH);
    wc.block_offset = {0.5f, 0.0f, 0.5f};
    wc.block_scale = {1.0f, 1.0f, -1.0f};
    wc.parent = [] { return 4; };  // normal play: the block grid answers
    for (int x = 0; x < kW; ++x)
      for (int y = 0; y < kH; ++y) {
        const bool border = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
        const bool middle = y == 7 && (x < 9 || x > 11);
        const bool room = (x == 2 || x == 5) && y >= 1 && y <= 4 ? true : (y == 1 || y == 4) && x >= 2 && x <= 5;
        if (border || middle || room) wc.wallBlock2D.Set(x, y, true);
      }
  }

  static glm::vec3 Cell(float ix, float iy) { return {ix, 0.0f, -iy}; }
  static Goal Near(glm::vec3 q, float reach = 0.8f) {
    return {[q, reach](glm::vec3 p, long) { return std::max(std::abs(p.x - q.x), std::abs(p.z - q.z)) < reach; }, q,
            reach, -1, true};
  }
  // Walks `plan` from `start` with the planner's own step.
  static std::vector<glm::vec3> Walk(SpaceTimePlanner& planner, glm::vec3 start, const KeyPlan& plan) {
    std::vector<glm::vec3> out{start};
    glm::vec3 dir{0.0f, 0.0f, -1.0f};
    for (size_t i = 0; i < plan.size(); ++i)
      out.push_back(planner.Move(out.back(), dir, KeyPlan::DeltaX(plan.at(i)), KeyPlan::DeltaZ(plan.at(i))));
    return out;
  }
  // One guard standing at `pos` facing `fwd` for `frames` frames from frame 1.
  static GuardTimeline Standing(glm::vec3 pos, glm::vec3 fwd, long frames) {
    GuardTimeline t;
    for (long f = 1; f <= frames; ++f) {
      GuardTimeline::Sample s;
      s.guards.push_back({pos, fwd, true, false});
      t.Add(f, s);
    }
    return t;
  }

  WallCollision wc;
  GuardTimeline none;
};

TEST_F(PlannerMaze, FieldStepsBoundTheWalkFromBelowAndSeeTheDetour) {
  SpaceTimePlanner planner(wc, none);
  const glm::vec3 start = Cell(3, 11), target = Cell(3, 6);
  const Goal goal = Near(target);
  const std::optional<KeyPlan> plan = planner.Plan(start, 0, goal);
  ASSERT_TRUE(plan);
  ASSERT_NE(planner.field(), nullptr);
  const WalkField& field = *planner.field();
  const std::vector<glm::vec3> walk = Walk(planner, start, *plan);
  EXPECT_TRUE(goal.met(walk.back(), 0));
  // Admissible: from each place of the walk the rest of the walk is at
  // least as long as the field says.
  for (size_t k = 0; k < walk.size(); ++k) {
    const int steps = field.Steps(walk[k]);
    ASSERT_GE(steps, 0) << "place " << k << " of the walk";
    EXPECT_LE(static_cast<size_t>(steps), walk.size() - 1 - k) << "place " << k << " of the walk";
  }
  // The straight line is about 4.2 / 0.15 = 28 steps; the gap in the wall
  // makes it near 80, and the field knows.
  const float straight = (std::abs(start.z - target.z) - goal.radius) / SpaceTimePlanner::kStep;
  EXPECT_GT(static_cast<float>(field.Steps(start)), 2.0f * straight);
}

TEST_F(PlannerMaze, GoalsOutOfReachFailWithoutSearch) {
  struct Case {
    std::string what;
    glm::vec3 target;
    long max_frames;
    bool standing_guard, sight, rejected;
  };
  // A guard at the gap's far side looking down through it.
  const Case cases[] = {
      {"inside the closed room", Cell(3.5f, 2.5f), 900, false, true, true},
      {"past the wall, with time", Cell(3, 6), 900, false, true, false},
      {"past the wall, too little time", Cell(3, 6), 40, false, true, true},
      {"behind a standing guard's gaze", Cell(3, 6), 900, true, true, true},
      {"behind a standing guard, seen walks allowed", Cell(3, 6), 900, true, false, false},
  };
  for (const Case& c : cases) {
    const GuardTimeline timeline = c.standing_guard ? Standing(Cell(10, 2), {0.0f, 0.0f, -1.0f}, 900) : none;
    SpaceTimePlanner planner(wc, timeline);
    planner.max_frames = c.max_frames;
    planner.sight = c.sight;
    const std::optional<KeyPlan> plan = planner.Plan(Cell(3, 11), 0, Near(c.target));
    EXPECT_EQ(planner.rejected(), c.rejected) << c.what;
    EXPECT_EQ(plan.has_value(), !c.rejected) << c.what;
    if (c.rejected) {
      EXPECT_EQ(planner.visited(), 0u) << c.what;
    }
  }
}

// A goal only time meets (live through a take's last frames): the search
// counts the frames still to wait, so it stands its ground instead of
// spreading over every place it could be at each frame before.
TEST_F(PlannerMaze, AGoalOfTimeAloneIsWaitedOutWithinTheNodeBudget) {
  SpaceTimePlanner planner(wc, none);
  Goal wait{[](glm::vec3, long f) { return f >= 240; }, Cell(6, 11), 100.0f, -1};
  wait.earliest = 240;
  const std::optional<KeyPlan> plan = planner.Plan(Cell(6, 11), 0, wait);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->size(), 240u);
  EXPECT_LE(planner.visited(), planner.base_nodes);
}

// A one-shot button: the goal wants the player on it no sooner than frame
// 60; reaching it takes about 20. Without the touch box the walk may stand
// on the button early and wait there, which would fire it too soon.
TEST_F(PlannerMaze, TouchOnceBoxIsEnteredOnlyOnTheGoalFrame) {
  const glm::vec3 start = Cell(3, 11), button = Cell(7, 11);
  const SpaceTimePlanner::Box zone{{button.x - 1.5f, button.z - 1.5f}, {button.x + 1.5f, button.z + 1.5f}};
  const auto on = [zone](glm::vec3 p) { return zone.Contains({p.x, p.z}); };
  for (const bool once : {false, true}) {
    SpaceTimePlanner planner(wc, none);
    // The heuristic sees no wait here, so the walk heads straight for the
    // button; the budget lets it wait out the frames wherever it stands.
    planner.base_nodes = planner.max_nodes;
    Goal goal{[&](glm::vec3 p, long f) { return on(p) && f >= 60; }, button, 1.5f, -1};
    if (once) goal.touch_once.push_back(zone);
    const std::optional<KeyPlan> plan = planner.Plan(start, 0, goal);
    ASSERT_TRUE(plan) << "once " << once;
    EXPECT_GE(plan->size(), 60u);
    const std::vector<glm::vec3> walk = Walk(planner, start, *plan);
    EXPECT_TRUE(on(walk.back()));
    const auto early = std::count_if(walk.begin() + 1, walk.end() - 1, on);
    if (once)
      EXPECT_EQ(early, 0) << "the walk touched the button before the goal frame";
    else
      EXPECT_GT(early, 0) << "the open walk should wait on the button (the case the box is for)";
  }
}

}  // namespace
}  // namespace heist
