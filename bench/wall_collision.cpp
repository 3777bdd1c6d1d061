// Times the wall-collision query of normal play (NEW2) on a real maze
// against a plain cell-by-cell grid walk over the same block grid and the
// same segments, and prints how many times slower the query is.
//
// The maze is the largest map of the packaged map data "mapdata/0001"
// (a built-in 15 x 25 maze when that asset cannot be read). Every wall cell
// also gets a fixed group-0 collider, as the wall pieces do, and two doors
// are registered in group 1, so the query walks a stage-sized collider list.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/collision/WallCollision.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace heist {
namespace {

constexpr int kSegments = 4096;
constexpr int kWallModeNew2 = 4;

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

using Grid = std::vector<std::vector<int>>;  // [row][column] cell codes

// Comma-separated cell codes; an empty field is a wall (0).
std::vector<int> ParseRow(const std::string& row) {
  std::vector<int> cells;
  std::stringstream in(row);
  std::string field;
  while (std::getline(in, field, ',')) cells.push_back(field.find_first_not_of(" \t") == std::string::npos ? 0 : std::atoi(field.c_str()));
  if (!row.empty() && row.back() == ',') cells.push_back(0);
  return cells;
}

Grid LoadMaze(std::string* source) {
  const std::string path = Application::assetRoot() + "/mapdata/0001.json";
  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Grid best;
  if (auto doc = ParseJson(text); doc && doc->contains("mapdata") && (*doc)["mapdata"].is_array()) {
    for (const Json& entry : (*doc)["mapdata"]) {
      if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_array()) continue;
      Grid g;
      for (const Json& row : entry["data"])
        if (row.is_string()) g.push_back(ParseRow(row.get<std::string>()));
      auto area = [](const Grid& m) { return m.empty() ? size_t{0} : m.size() * m.front().size(); };
      if (area(g) > area(best)) {
        best = std::move(g);
        *source = path + " map \"" + entry.value("mapname", std::string()) + "\"";
      }
    }
  }
  if (best.empty()) {
    Log::Warning("{}: no map rows could be read; using the built-in maze", path);
    for (const char* row : kBuiltInMaze) best.push_back(ParseRow(row));
    *source = "built-in maze";
  }
  return best;
}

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

struct Stage {
  Stage() {
    Log::SetStderr(false);
    const Grid maze = LoadMaze(&source);
    w = static_cast<int>(maze.front().size());
    h = static_cast<int>(maze.size());
    wc.wallBlock2D.Create(w, h);
    wc.block_offset = {0.5f, 0.0f, 0.5f};
    wc.block_scale = {1.0f, 1.0f, -1.0f};
    wc.parent = [] { return kWallModeNew2; };
    std::vector<glm::vec2> floor;
    for (int iy = 0; iy < h; ++iy) {
      for (int ix = 0; ix < w && ix < static_cast<int>(maze[iy].size()); ++ix) {
        if (maze[iy][ix] > 0) floor.push_back({float(ix), -float(iy)});
        if (maze[iy][ix] != 0) continue;
        wc.wallBlock2D.Set(ix, iy, true);
        GameObject* piece = engine.CreateGameObject("wall");
        piece->transform().SetLocalPosition({float(ix), 0.5f, -float(iy)});
        wc.AddCollider(piece->AddComponent<BoxCollider>(), true, 0);
      }
    }
    for (int i = 0; i < 2 && !floor.empty(); ++i) {
      const glm::vec2 cell = floor[(floor.size() / 3) * (i + 1) % floor.size()];
      GameObject* door = engine.CreateGameObject("door");
      door->transform().SetLocalPosition({cell.x, 0.5f, cell.y});
      door->AddComponent<BoxCollider>()->size = {1.0f, 1.0f, 0.2f};
      wc.AddCollider(door->GetComponent<BoxCollider>(), false, 1);
    }
    // Segments start on floor cells, as characters do, and end anywhere
    // inside the maze.
    std::mt19937 rng(0x5eed);
    std::uniform_int_distribution<size_t> pick(0, floor.size() - 1);
    std::uniform_real_distribution<float> jitter(-0.45f, 0.45f);
    std::uniform_real_distribution<float> ex(0.0f, float(w - 1)), ez(-float(h - 1), 0.0f);
    for (int i = 0; i < kSegments; ++i) {
      const glm::vec2 c = floor[pick(rng)];
      segments.push_back({{c.x + jitter(rng), 0.5f, c.y + jitter(rng)}, {ex(rng), 0.5f, ez(rng)}});
    }
  }
  glm::vec2 ToGrid(glm::vec3 p) const { return {p.x + 0.5f, -p.z + 0.5f}; }

  Engine engine;
  WallCollision wc;
  std::string source;
  int w = 0, h = 0;
  std::vector<std::pair<glm::vec3, glm::vec3>> segments;
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void CheckHitNew2(benchmark::State& state, int group_id) {
  Stage& s = TheStage();
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& [from, to] : s.segments) {
      auto hit = s.wc.CheckHit(from, to, group_id);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSegments);
  state.counters["hits"] = benchmark::Counter(double(hits) / double(state.iterations()));
  state.SetLabel(s.source);
}

void BM_CheckHitNew2_StaticWalls(benchmark::State& state) { CheckHitNew2(state, 0); }
void BM_CheckHitNew2_Everything(benchmark::State& state) { CheckHitNew2(state, -1); }

void BM_ReferenceGridWalk(benchmark::State& state) {
  Stage& s = TheStage();
  int64_t hits = 0;
  for (auto _ : state) {
    for (const auto& [from, to] : s.segments) {
      auto hit = GridWalk(s.wc.wallBlock2D, s.ToGrid(from), s.ToGrid(to));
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

// The console output, then one line per query variant with its time per
// segment relative to the reference walk.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.iterations > 0 && r.run_type == Run::RT_Iteration)
        seconds_[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto ref = seconds_.find("BM_ReferenceGridWalk");
    if (ref == seconds_.end() || ref->second <= 0.0) return;
    for (const auto& [name, sec] : seconds_) {
      if (name == ref->first) continue;
      GetOutputStream() << name << " / BM_ReferenceGridWalk = " << sec / ref->second << "\n";
    }
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace heist

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  heist::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
