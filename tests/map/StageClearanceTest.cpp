// The packaged stages against the player's body. The body probes walls with
// rays one unit long and keeps its centre that far from every wall it
// probes, so it stands only where the four cells around a cell corner are
// floor, and it walks only through passages at least two cells wide: in a
// one-cell gap it stops short. These tests hold the first ten stages to
// that, and every stage after them: every start stands clear, no two
// neighbouring floor cells are joined by a one-cell passage, and every
// treasure, key, button, goal and guard is within reach of a place the
// player can walk to from the start.
#include "PackagedGrids.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "game/app/NodeChecker.h"
#include "game/map/MapDataManager.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace heist {
namespace {

using FLOORDATA = MapDataManager::FLOORDATA;


// Corner (x, y) is the point between the cells x - 1 .. x and y - 1 .. y,
// at world (x - 0.5, 0, -y + 0.5); the start position is such a corner.
using Corner = std::pair<int, int>;

bool Clear(const FLOORDATA& f, int x, int y) {
  return f.At(x - 1, y - 1) > 0 && f.At(x, y - 1) > 0 && f.At(x - 1, y) > 0 && f.At(x, y) > 0;
}

glm::vec3 World(const Corner& c) { return {c.first - 0.5f, 0.0f, -c.second + 0.5f}; }

// The corner of the start cell, or (-1, -1) without one.
Corner StartCorner(const FLOORDATA& f) {
  for (int ih = 0; ih < f.h; ++ih)
    for (int iw = 0; iw < f.w; ++iw)
      if (f.At(iw, ih) == 2) return {iw, ih};
  return {-1, -1};
}

// Pairs of side-by-side floor cells that share no two-by-two square of
// floor: the body cannot pass from one to the other.
std::vector<std::string> OneCellPassages(const FLOORDATA& f) {
  std::vector<std::string> out;
  for (int ih = 0; ih < f.h; ++ih)
    for (int iw = 0; iw < f.w; ++iw) {
      if (f.At(iw, ih) <= 0) continue;
      if (f.At(iw + 1, ih) > 0 && !Clear(f, iw + 1, ih) && !Clear(f, iw + 1, ih + 1))
        out.push_back(std::to_string(iw) + "," + std::to_string(ih) + "|" + std::to_string(iw + 1) + "," + std::to_string(ih));
      if (f.At(iw, ih + 1) > 0 && !Clear(f, iw, ih + 1) && !Clear(f, iw + 1, ih + 1))
        out.push_back(std::to_string(iw) + "," + std::to_string(ih) + "|" + std::to_string(iw) + "," + std::to_string(ih + 1));
    }
  return out;
}

// Clear corners joined to `from` by steps of one cell through clear corners.
std::set<Corner> Walkable(const FLOORDATA& f, Corner from) {
  std::set<Corner> seen;
  if (!Clear(f, from.first, from.second)) return seen;
  std::deque<Corner> open{from};
  seen.insert(from);
  while (!open.empty()) {
    Corner c = open.front();
    open.pop_front();
    for (Corner d : {Corner{1, 0}, Corner{-1, 0}, Corner{0, 1}, Corner{0, -1}}) {
      Corner n{c.first + d.first, c.second + d.second};
      if (!seen.count(n) && Clear(f, n.first, n.second)) {
        seen.insert(n);
        open.push_back(n);
      }
    }
  }
  return seen;
}

float Distance(const std::set<Corner>& walkable, glm::vec3 p) {
  float best = 1e9f;
  for (const Corner& c : walkable) {
    glm::vec3 w = World(c);
    best = std::min(best, std::hypot(w.x - p.x, w.z - p.z));
  }
  return best;
}

FLOORDATA Grid(const std::vector<std::string>& rows) {
  auto f = MapDataManager::CreateFloorData(rows);
  EXPECT_TRUE(f);
  return f ? *f : FLOORDATA{};
}

// The rules themselves, on small grids whose answer is plain.
TEST(ClearanceRuleTest, TellsOneCellPassagesFromTwoCellOnes) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    size_t passages;
    bool reaches_top;  // from the start corner to the corner (2, 2)
  };
  const Case cases[] = {
      {"one-cell gap", {"0,0,0,0,0", "0,1,1,1,0", "0,1,1,1,0", "0,0,1,0,0", "0,1,1,1,0", "0,1,2,1,0", "0,0,0,0,0"}, 2, false},
      {"two-cell gap", {"0,0,0,0,0", "0,1,1,1,0", "0,1,1,1,0", "0,0,1,1,0", "0,1,1,1,0", "0,1,2,1,0", "0,0,0,0,0"}, 0, true},
      {"diagonal pinch", {"0,0,0,0,0,0", "0,1,1,0,0,0", "0,1,1,0,0,0", "0,1,1,1,1,0", "0,0,0,1,1,0", "0,0,0,1,2,0",
                          "0,0,0,0,0,0"},
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FLOORDATA f = Grid(c.rows);
    EXPECT_EQ(OneCellPassages(f).size(), c.passages);
    auto walkable = Walkable(f, StartCorner(f));
    EXPECT_FALSE(walkable.empty());
    EXPECT_EQ(walkable.count({2, 2}) > 0, c.reaches_top);
  }
  // A start cell against a wall stands nowhere.
  EXPECT_TRUE(Walkable(Grid({"0,0,0", "0,2,0", "0,1,0", "0,0,0"}), {1, 1}).empty());
}

class StageClearanceTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadPackagedGrids(engine, grids); }

  // Every packaged stage (at least the first ten).
  std::vector<std::string> Stages() {
    std::vector<std::string> ids = PackagedStageIds(engine.application().assetRoot());
    EXPECT_GE(ids.size(), 10u);
    return ids;
  }

  struct Target {
    std::string name;
    glm::vec3 pos;
  };

  // What the player must reach on a stage's layout: treasures (on the floor
  // or carried by guards, which drop them where they stand), keys, buttons,
  // goals, and the guards themselves.
  std::vector<Target> Targets(const std::string& id) {
    std::vector<Target> out;
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
    EXPECT_TRUE(asset && asset->As<TemplateAsset>()) << id;
    if (!asset || !asset->As<TemplateAsset>()) return out;
    GameObject* layout = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject());
    std::map<Transform*, std::string> path;
    NodeChecker::run(&layout->transform(), 3, [&](Transform* node, Transform* parent, int depth) {
      const std::string& name = node->gameObject().name();
      if (depth > 0) path[node] = (depth > 1 ? path[parent] + "/" : "") + name;
      if (depth < 2) return true;
      const std::string group = path[node].substr(0, path[node].find('/'));
      const bool item = group == "Treasure" || group == "Goal" || group == "Npc";
      const bool part = depth == 3 && (name == "trigger" || group == "Door" || (group == "Npc" && name.rfind("tr_0", 0) == 0));
      if ((depth == 2 && item) || part) out.push_back({path[node], node->position()});
      return true;
    });
    engine.DestroyAndDetach(layout);
    return out;
  }

  Engine engine;
  std::map<std::string, FLOORDATA> grids;
};

TEST_F(StageClearanceTest, EveryStartStandsClear) {
  for (const std::string& id : Stages()) {
    ASSERT_TRUE(grids.count(id)) << id;
    Corner s = StartCorner(grids[id]);
    EXPECT_TRUE(Clear(grids[id], s.first, s.second)) << "stage " << id << ": the start at cell " << s.first << ","
                                                     << s.second << " has a wall among the four cells around it";
  }
}

TEST_F(StageClearanceTest, NoPassageIsOneCellWide) {
  for (const std::string& id : Stages()) {
    ASSERT_TRUE(grids.count(id)) << id;
    for (const std::string& pair : OneCellPassages(grids[id]))
      ADD_FAILURE() << "stage " << id << ": cells " << pair << " are joined by a one-cell passage";
  }
}

// Half a cell's diagonal: a target on any floor cell of a two-cell passage
// is at most this far from the passage's middle line.
constexpr float kReach = 0.75f;

TEST_F(StageClearanceTest, EveryTargetIsWithinReachOfTheStart) {
  for (const std::string& id : Stages()) {
    ASSERT_TRUE(grids.count(id)) << id;
    const FLOORDATA& f = grids[id];
    auto walkable = Walkable(f, StartCorner(f));
    auto targets = Targets(id);
    EXPECT_GE(targets.size(), 3u) << "stage " << id << ": the walk found too little on the layout";
    for (const Target& t : targets) {
      float d = Distance(walkable, t.pos);
      EXPECT_LE(d, kReach) << "stage " << id << ": " << t.name << " at (" << t.pos.x << ", " << t.pos.z << ") is " << d
                           << " from the nearest place the player can walk to";
    }
  }
}

}  // namespace
}  // namespace heist
