// Times the wall-collision query of normal play (NEW2) on a built stage
// against a plain cell-by-cell grid walk over the same block grid and the
// same segments, and prints how many times slower the query is.
//
// The stage is built as play builds it: the largest map of the packaged map
// data "mapdata/0001" goes through the map builder, which places the wall
// pieces and registers their colliders and the block grid with the stage
// configuration's wall collision (a built-in 15 x 25 maze stands in when
// the map data cannot be read). Two doors are registered in group 1.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/collision/WallCollision.h"
#include "game/develop/GameComponents.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace heist {
namespace {

constexpr int kSegments = 4096;

const char* const kBuiltInMaze[] = {
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "0,1,1,1,1,1,0,1,1,1,1,1,1,1,0", "0,1,0,0,0,1,0,1,0,0,0,0,0,1,0",
    "0,1,0,1,1,1,1,1,1,1,1,1,0,1,0", "0,1,0,1,0,0,0,1,0,0,0,1,0,1,0", "0,1,1,1,1,1,0,1,1,1,0,1,1,1,0",
    "0,0,0,1,0,1,0,0,0,1,0,0,0,1,0", "0,1,1,1,0,1,1,1,1,1,1,1,0,1,0", "0,1,0,0,0,0,0,1,0,0,0,1,0,1,0",
    "0,1,1,1,1,1,0,1,1,1,0,1,1,1,0", "0,0,0,0,0,1,0,0,0,1,0,0,0,1,0", "0,1,1,1,0,1,1,1,0,1,1,1,0,1,0",
    "0,1,0,1,0,0,0,1,0,0,0,1,0,1,0", "0,1,0,1,1,1,1,1,1,1,0,1,1,1,0", "0,1,0,0,0,0,0,1,0,1,0,0,0,1,0",
    "0,1,1,1,1,1,0,1,0,1,1,1,0,1,0", "0,0,0,1,0,1,0,1,0,0,0,1,0,1,0", "0,1,1,1,0,1,1,1,1,1,0,1,1,1,0",
    "0,1,0,0,0,0,0,0,0,1,0,0,0,1,0", "0,1,1,1,1,1,1,1,0,1,1,1,0,1,0", "0,1,0,0,0,0,0,1,0,0,0,1,0,1,0",
    "0,1,1,1,0,1,1,1,1,1,0,1,1,1,0", "0,1,0,1,0,1,0,0,0,1,0,0,0,1,0", "0,1,0,1,1,1,1,2,1,1,1,1,1,1,0",
    "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",
};

// The reference: step cell by cell along the segment (grid units) and stop
// at the first blocked cell after the start cell; the entry point or none.
std::optional<glm::vec2> GridWalk(const WallBlock2D& grid, glm::vec2 p1, glm::vec2 p2) {
  const glm::vec2 d = p2 - p1;
  int cx = static_cast<int>(std::floor(p1.x)), cy = static_cast<int>(std::floor(p1.y));
  const int step_x = d.x > 0 ? 1 : -1, step_y = d.y > 0 ? 1 : -1;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float dt_x = d.x != 0 ? std::abs(1.0f / d.x) : kInf, dt_y = d.y != 0 ? std::abs(1.0f / d.y) : kInf;
  float t_x = d.x != 0 ? (step_x > 0 ? cx + 1 - p1.x : p1.x - cx) * dt_x : kInf;
  float t_y = d.y != 0 ? (step_y > 0 ? cy + 1 - p1.y : p1.y - cy) * dt_y : kInf;
  while (true) {
    float t = 0.0f;
    if (t_x < t_y) {
      t = t_x, cx += step_x, t_x += dt_x;
    } else {
      t = t_y, cy += step_y, t_y += dt_y;
    }
    if (t > 1.0f) return std::nullopt;
    if (grid.IsInnerPos(cx, cy) && grid.block_list[static_cast<size_t>(cx + cy * grid.width)]) return p1 + d * t;
  }
}

std::string BuiltInMapText() {
  std::string text = R"({"mapdata": [{"mapname": "BENCH", "data": [)";
  for (const char* row : kBuiltInMaze) text += std::string(text.back() == '[' ? "" : ",") + "\"" + row + "\"";
  return text + "]}]}";
}

struct Stage {
  Stage() {
    Log::SetStderr(false);
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    std::shared_ptr<TextAsset> maps = std::dynamic_pointer_cast<TextAsset>(
        AssetLoader::Of(engine).LoadNow("mapdata/0001"));
    if (!maps || !MapDataManager::ParseMapDataList(maps->text)) {
      auto built_in = std::make_shared<TextAsset>();
      built_in->text = BuiltInMapText();
      maps = built_in;
    }
    Put("0001", "mapdata", maps);
    const std::pair<const char*, const char*> parts[] = {
        {"mapparts/ground_01", "g0001"}, {"mapparts/wall_00", "w0000"}, {"mapparts/wall_01", "w0001"},
        {"mapparts/wall_02", "w0002"},   {"mapparts/wall_03", "w0003"}, {"mapparts/wall_04", "w0004"}};
    for (auto [path, key] : parts) Put(key, "mapparts_0001", AssetLoader::Of(engine).LoadNow(path));

    auto* config = engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    GameObject* root = MapController::BuildMapRoot(engine);
    root->GetComponent<MapController>()->Setup(config);
    engine.Frame(1.0f / 60.0f);  // the configuration starts in NEW2
    wc = config->wall_collision.get();

    // The largest map, by cells.
    size_t area = 0;
    const auto list = MapDataManager::ParseMapDataList(maps->text);
    for (const auto& m : list->mapdata) {
      const auto grid = MapDataManager::CreateFloorData(m.data);
      const size_t cells = grid ? size_t(grid->w) * size_t(grid->h) : 0;
      if (cells > area) area = cells, stage_id = m.mapname;
    }
    if (!root->GetComponent<MapController>()->CreateMap(stage_id)) return;
    const auto& floor_data = *root->GetComponent<MapDataManager>()->current_floor_data;
    std::vector<glm::vec2> floor;  // world x, z of floor cell centres
    for (int ih = 0; ih < floor_data.h; ++ih)
      for (int iw = 0; iw < floor_data.w; ++iw)
        if (floor_data.At(iw, ih) > 0) floor.push_back({float(iw), -float(ih)});
    if (floor.empty()) return;

    for (int i = 0; i < 2; ++i) {
      const glm::vec2 cell = floor[(floor.size() / 3) * (i + 1) % floor.size()];
      GameObject* door = engine.CreateGameObject("door");
      door->transform().SetLocalPosition({cell.x, 0.5f, cell.y});
      auto* col = door->AddComponent<BoxCollider>();
      col->size = {1.0f, 1.0f, 0.2f};
      wc->AddCollider(col, false, 1);
    }
    // Segments start on floor cells, as characters do, and end anywhere
    // inside the maze.
    std::mt19937 rng(0x5eed);
    std::uniform_int_distribution<size_t> pick(0, floor.size() - 1);
    std::uniform_real_distribution<float> jitter(-0.45f, 0.45f);
    std::uniform_real_distribution<float> ex(0.0f, float(floor_data.w - 1)), ez(-float(floor_data.h - 1), 0.0f);
    for (int i = 0; i < kSegments; ++i) {
      const glm::vec2 c = floor[pick(rng)];
      segments.push_back({{c.x + jitter(rng), 0.5f, c.y + jitter(rng)}, {ex(rng), 0.5f, ez(rng)}});
    }
    label = "stage " + stage_id + ", " + std::to_string(wc->data_list.size()) + " colliders";
  }

  void Put(const std::string& key, const std::string& group, AssetPtr asset) {
    manager->RemoveResource(key, group);
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = std::move(asset);
    r->state = RESOURCE::STATE::SUCCESS;
  }
  bool ready() const { return !segments.empty(); }
  static glm::vec2 ToGrid(glm::vec3 p) { return {p.x + 0.5f, -p.z + 0.5f}; }

  Engine engine;
  ResourceManager* manager = nullptr;
  WallCollision* wc = nullptr;
  std::string stage_id;
  std::string label;
  std::vector<std::pair<glm::vec3, glm::vec3>> segments;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void CheckHitNew2(benchmark::State& state, int group_id) {
  Stage& s = TheStage();
  if (!s.ready()) return state.SkipWithError("the stage could not be built");
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& [from, to] : s.segments) {
      auto hit = s.wc->CheckHit(from, to, group_id);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
  state.counters["hits"] = benchmark::Counter(double(hits) / double(state.iterations()));
  state.SetLabel(s.label);
}

void BM_CheckHitNew2_StaticWalls(benchmark::State& state) { CheckHitNew2(state, 0); }
void BM_CheckHitNew2_Everything(benchmark::State& state) { CheckHitNew2(state, -1); }
void BM_CheckHitNew2_DoorsOnly(benchmark::State& state) { CheckHitNew2(state, 1); }

void BM_ReferenceGridWalk(benchmark::State& state) {
  Stage& s = TheStage();
  if (!s.ready()) return state.SkipWithError("the stage could not be built");
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& [from, to] : s.segments) {
      auto hit = GridWalk(s.wc->wallBlock2D, s.ToGrid(from), s.ToGrid(to));
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
  state.counters["hits"] = benchmark::Counter(double(hits) / double(state.iterations()));
}

BENCHMARK(BM_ReferenceGridWalk);
BENCHMARK(BM_CheckHitNew2_StaticWalls);
BENCHMARK(BM_CheckHitNew2_Everything);
BENCHMARK(BM_CheckHitNew2_DoorsOnly);

// The console output, then one line per query variant with its time per
// segment relative to the reference walk (wall-clock, and CPU time, which a
// busy machine disturbs less). With --benchmark_repetitions the
// medians are compared (the machine may be busy with other work; run with
// e.g. --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
// for steadier figures), otherwise the single runs.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !medians_.count(name)) {
        times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
      } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        medians_.insert(name);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ref = times_.find("BM_ReferenceGridWalk");
    if (ref == times_.end() || ref->second.first <= 0.0 || ref->second.second <= 0.0) return;
    for (const auto& [name, t] : times_) {
      if (name == ref->first) continue;
      GetOutputStream() << name << " / BM_ReferenceGridWalk = " << t.first / ref->second.first << " (CPU time "
                        << t.second / ref->second.second << ")\n";
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;  // real, CPU
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace heist

int main(int argc, char** argv) {
  heist::RegisterAllComponents();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  heist::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
