// Times the particle system's per-frame work with 2,000 live particles:
// one 1/60 s update (aging, motion, retiring and emitting to keep the count
// steady) plus the draw preparation that turns them into camera-facing
// billboards, as the renderer does once per camera. The goal is 0.2 ms a
// frame in Release.
//
// BM_ParticleFrame: ten looping emitters of 200 particles each, the
// shape of a busy clear screen.
// BM_ParticleFrameOneEmitter: the same 2,000 in one pool.
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlDevice.h"

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>

#include <vector>

namespace heist {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLive = 2000;

ParticleSettings Busy(int pool, int seed) {
  ParticleSettings s;
  s.max_particles = pool;
  s.lifetime = 2.0f;
  // A steady state: as many are born each second as die.
  s.rate = static_cast<float>(pool) / s.lifetime;
  s.burst = pool;
  s.loop = true;
  s.duration = 1000.0f;
  s.velocity = {0, 1, 0};
  s.spread = 1.5f;
  s.gravity = {0, -2, 0};
  s.color_start = {1, 0.8f, 0.2f, 1};
  s.color_end = {1, 1, 1, 0};
  s.size_start = 0.3f;
  s.size_end = 0.05f;
  s.seed = seed;
  return s;
}

void RunFrames(benchmark::State& state, int emitters) {
  std::vector<ParticleSystem> systems(static_cast<size_t>(emitters));
  for (int i = 0; i < emitters; ++i) systems[static_cast<size_t>(i)].Configure(Busy(kLive / emitters, i + 1));
  // Warm up past the first burst so ages are spread as in a running effect.
  for (int f = 0; f < 240; ++f)
    for (ParticleSystem& ps : systems) ps.Step(kDt, {0, 0, 0});
  const glm::vec3 forward = glm::normalize(glm::vec3(0, -18, 25));
  const glm::vec3 right{1, 0, 0};
  const glm::vec3 up = glm::cross(forward, right);
  std::vector<MeshInstance> instances;
  instances.reserve(kLive);
  long live = 0;
  for (auto _ : state) {
    instances.clear();
    for (ParticleSystem& ps : systems) {
      ps.Step(kDt, {0, 0, 0});
      ps.PrepareDraw(right, up, forward, instances);
    }
    live += static_cast<long>(instances.size());
    benchmark::DoNotOptimize(instances.data());
    benchmark::ClobberMemory();
  }
  state.counters["live"] = benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
}

void BM_ParticleFrame(benchmark::State& state) { RunFrames(state, 10); }
void BM_ParticleFrameOneEmitter(benchmark::State& state) { RunFrames(state, 1); }

BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleFrameOneEmitter)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
