// Times one frame's test of the collision check view "ColCheck": the
// solid-box query from the circling probe towards the origin against all
// 10,001 colliders of its field, with the probes off (as the query costs in
// play) and with the view's six probes on (as the view measures it). The
// second also reports the view's own figure, the "wall3 all" total per
// frame in stopwatch ticks (nanoseconds).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/develop/ColCheck.h"
#include "game/develop/GameComponents.h"
#include "game/perf/PerfChecker.h"

#include <benchmark/benchmark.h>

namespace heist {
namespace {

constexpr const char* kProbes[] = {"wall3 all", "wall3 prev", "wall3 calc", "wall3 mtx", "wall3 calc pre",
                                   "wall line cross"};

struct View {
  View() {
    Log::SetStderr(false);
    RegisterAllComponents();
    engine.scenes().LoadScene("ColCheck");
    engine.Frame(1.0f / 60.0f);  // fills the field
    engine.Frame(1.0f / 60.0f);  // puts the probe on its circle
    check = engine.FindComponent<ColCheck>("ColCheck");
  }
  Engine engine;
  ColCheck* check = nullptr;
};

View& TheView() {
  static View view;
  return view;
}

void BM_ColCheckFrame(benchmark::State& state, bool probes) {
  View& v = TheView();
  if (!v.check) {
    state.SkipWithError("the ColCheck scene did not load");
    return;
  }
  PerfChecker::DisableAll();
  if (probes)
    for (const char* name : kProbes) PerfChecker::Enable(name);
  int64_t ticks = 0, frames = 0, hits = 0;
  for (auto _ : state) {
    hits = v.check->Test();
    ticks += PerfChecker::GetSumTick("wall3 all");
    ++frames;
    PerfChecker::Clear();
  }
  PerfChecker::DisableAll();
  state.counters["colliders"] = static_cast<double>(v.check->wallCollision->data_list.size());
  state.counters["hits"] = static_cast<double>(hits);
  if (probes) state.counters["wall3_all_ticks"] = static_cast<double>(ticks) / static_cast<double>(frames);
}

BENCHMARK_CAPTURE(BM_ColCheckFrame, probes_off, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ColCheckFrame, probes_on, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
