// The bot's speed. BM_BotStepsPerMs: one in-process run of stage X012 in
// the play view, 600 game steps with the player walking, through the same
// input state and engine frame the heist binary uses (the cost of every
// probe of the search). BM_BotClearStage: the whole search for stage X007
// from nothing (probes and walks) to its clearing script. Both report the
// game steps run per second in the counter "game_steps" (34k/s is 34 a ms).
#include "engine/core/Log.h"
#include "game/develop/GameComponents.h"
#include "tools/bot/BotSession.h"
#include "tools/bot/KeyPlan.h"
#include "tools/bot/StageBot.h"

#include <benchmark/benchmark.h>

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

BENCHMARK(BM_BotStepsPerMs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotClearStage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
