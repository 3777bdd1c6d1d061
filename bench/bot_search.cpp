// The bot's speed. BM_BotStepsPerMs: one in-process run of stage X012 in
// the play view, 600 game steps with the player walking, through the same
// input state and engine frame the heist binary uses (the cost of every
// probe of the search). BM_BotClearStage: the whole search for stage X007
// from nothing (probes and walks) to its clearing script. Both report the
// game steps run per second in the counter "game_steps" (34k/s is 34 a ms).
// BM_PlannerGoal: what one goal costs the planner on a 14 by 16 maze whose
// two halves meet at one gap, from a fresh planner (its walk field built
// as well): a goal across the gap with nobody in the way, one a guard
// pacing in the gap keeps closed for the whole horizon (the search runs to
// its node budget), and one in a room without a door (rejected unsearched).
#include "engine/core/Log.h"
#include "game/collision/WallCollision.h"
#include "game/develop/GameComponents.h"
#include "tools/bot/BotSession.h"
#include "tools/bot/GuardTimeline.h"
#include "tools/bot/KeyPlan.h"
#include "tools/bot/SpaceTimePlanner.h"
#include "tools/bot/StageBot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace heist {
namespace {

void BM_BotStepsPerMs(benchmark::State& state) {
  Log::SetStderr(false);
  RegisterAllComponents();
  KeyPlan plan;
  for (int i = 0; i < 600; ++i) plan.Push(KeyPlan::Keys((i / 60) % 2 ? 1 : -1, (i / 90) % 2 ? 1 : -1));
  long steps = 0;
  for (auto _ : state) {
    BotSession s("X012", false);
    for (size_t i = 0; i < plan.size(); ++i) s.Frame(plan.EventsAt(i));
    steps += s.frames();
  }
  state.counters["game_steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_BotClearStage(benchmark::State& state) {
  Log::SetStderr(false);
  RegisterAllComponents();
  long steps = 0;
  for (auto _ : state) {
    StageBot bot("X007");
    StageBot::Result r = bot.Solve();
    if (!r.cleared) return state.SkipWithError("the bot did not clear X007");
    steps += r.steps;
  }
  state.counters["game_steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// Cell (ix, iy) is centred on world (ix, 0, -iy): a border, a wall across
// row 7 open at columns 9 to 11, a closed room in columns 2 to 5, rows 1 to 4.
void BuildMaze(WallCollision& wc) {
  constexpr int kW = 14, kH = 16;
  wc.wallBlock2D.Create(kW, kH);
  wc.block_offset = {0.5f, 0.0f, 0.5f};
  wc.block_scale = {1.0f, 1.0f, -1.0f};
  wc.parent = [] { return 4; };
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < kH; ++y) {
      const bool border = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
      const bool middle = y == 7 && (x < 9 || x > 11);
      const bool room = ((x == 2 || x == 5) && y >= 1 && y <= 4) || ((y == 1 || y == 4) && x >= 2 && x <= 5);
      if (border || middle || room) wc.wallBlock2D.Set(x, y, true);
    }
}

void BM_PlannerGoal(benchmark::State& state) {
  WallCollision wc;
  BuildMaze(wc);
  const int kind = static_cast<int>(state.range(0));
  GuardTimeline timeline;
  for (long f = 1; f <= 900; ++f) {
    GuardTimeline::Sample s;
    if (kind == 1) {
      // Paces across the gap and back, looking where it goes.
      const float t = static_cast<float>(f % 120) / 60.0f;
      const float x = t < 1.0f ? 8.5f + 3.0f * t : 11.5f - 3.0f * (t - 1.0f);
      s.guards.push_back({{x, 0.0f, -7.0f}, {t < 1.0f ? 1.0f : -1.0f, 0.0f, 0.0f}, true, false});
    }
    timeline.Add(f, s);
  }
  const glm::vec3 target = kind == 2 ? glm::vec3(3.5f, 0.0f, -2.5f) : glm::vec3(3.0f, 0.0f, -5.0f);
  const SpaceTimePlanner::Goal goal{[target](glm::vec3 p, long) {
                                      return std::max(std::abs(p.x - target.x), std::abs(p.z - target.z)) < 0.8f;
                                    },
                                    target, 0.8f, -1, true};
  size_t nodes = 0;
  for (auto _ : state) {
    SpaceTimePlanner planner(wc, timeline);
    benchmark::DoNotOptimize(planner.Plan({3.0f, 0.0f, -11.0f}, 0, goal));
    nodes += planner.visited();
  }
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_BotStepsPerMs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlannerGoal)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotClearStage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
