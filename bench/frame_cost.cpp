// Times what one frame costs the engine with nothing moving, and two
// queries that game code makes many times a frame.
//
// BM_MapCheckFrame: the "MapCheck" developer scene on the heaviest stage
// (XX03), headless as `heist --headless --scene MapCheck --stage XX03` runs
// it; a few frames settle it (the maze is built and the layout marked) and
// then each iteration is one Engine::Frame.
// BM_DeepChainRay: a box-collider ray test on an object twelve parents
// deep, as door rays are, with the chain standing still.
// BM_UiRaycast: a ray cast over a canvas of a few hundred graphics.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"
#include "game/develop/GameComponents.h"

#include <benchmark/benchmark.h>

#include <string>

namespace heist {
namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_MapCheckFrame(benchmark::State& state) {
  Log::SetStderr(false);
  RegisterAllComponents();
  Engine engine;
  engine.application().SetLaunchOption("stage", "XX03");
  engine.input().SetScreen(1080, 1920);
  engine.scenes().LoadScene("MapCheck");
  for (int i = 0; i < 12; ++i) engine.Frame(kDt);
  if (!engine.Find("MapController")) return state.SkipWithError("the MapCheck scene did not load");
  for (auto _ : state) {
    engine.input().BeginFrame();
    engine.Frame(kDt);
  }
  state.SetLabel(std::to_string(engine.ActiveComponents<Component>().size()) + " live components");
  engine.Shutdown();
}

void BM_DeepChainRay(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  GameObject* node = engine.CreateGameObject("chain0");
  node->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  for (int i = 1; i < 12; ++i) {
    node = engine.CreateGameObject("chain" + std::to_string(i), &node->transform());
    node->transform().SetLocalPosition({0.5f, 0.0f, 0.25f});
    node->transform().SetLocalEulerAngles({0.0f, 7.5f, 0.0f});
  }
  auto* box = node->AddComponent<BoxCollider>();
  box->size = {1.0f, 1.0f, 0.2f};
  const glm::vec3 target = node->transform().position();
  const Ray ray{target + glm::vec3(0.0f, 0.0f, -5.0f), {0.0f, 0.0f, 1.0f}};
  int hits = 0;
  for (auto _ : state) {
    auto hit = box->Raycast(ray, 10.0f);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  if (hits == 0) state.SkipWithError("the ray missed the box");
}

void BM_UiRaycast(benchmark::State& state) {
  Log::SetStderr(false);
  Engine engine;
  engine.input().SetScreen(1080, 1920);
  GameObject* root = engine.CreateGameObject("Canvas");
  root->AddComponent<Canvas>();
  const int rows = static_cast<int>(state.range(0)) / 10;
  for (int r = 0; r < rows; ++r) {
    GameObject* row = engine.CreateGameObject("row", &root->transform());
    auto* rrt = row->AddComponent<RectTransform>();
    rrt->anchorMin = {0.0f, 1.0f - float(r + 1) / float(rows)};
    rrt->anchorMax = {1.0f, 1.0f - float(r) / float(rows)};
    for (int c = 0; c < 9; ++c) {
      GameObject* cell = engine.CreateGameObject("cell", &row->transform());
      auto* crt = cell->AddComponent<RectTransform>();
      crt->anchorMin = {float(c) / 9.0f, 0.0f};
      crt->anchorMax = {float(c + 1) / 9.0f, 1.0f};
      cell->AddComponent<Image>();
    }
  }
  engine.Frame(kDt);
  const glm::vec2 point{540.0f, 960.0f};
  size_t hits = 0;
  for (auto _ : state) {
    auto found = UiTree::RaycastAll(engine, point);
    hits += found.size();
    benchmark::DoNotOptimize(found);
  }
  if (hits == 0) state.SkipWithError("the ray cast found nothing");
}

BENCHMARK(BM_MapCheckFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepChainRay);
BENCHMARK(BM_UiRaycast)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace heist

BENCHMARK_MAIN();
