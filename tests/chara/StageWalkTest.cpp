// Every packaged stage must be playable by a body: the player, through its
// real body (eight push-out rays of length 1.0) and its real touch input,
// walks from the map's start to every treasure, key and button of the
// stage's layout. Guards and traps are left out; a treasure a guard carries
// is sought where the guard stands. A failure names the stage, the target
// and where the walk ended.
#include "CharaFixture.h"
#include "map/PackagedGrids.h"
#include "tests/support/StageRig.h"

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/NodeChecker.h"
#include "game/app/ResourceManager.h"
#include "game/chara/PCController.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <fmt/format.h>

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace heist {
namespace {


struct Target {
  std::string what;  // "treasure tr_01", "key key_00", "button Hole/hole_00/trigger"
  glm::vec3 pos{0.0f};
  bool button = false;
  // Treasures and keys are taken within 2.0; buttons fire within 1.5 on
  // both axes. The walk aims a little inside.
  bool Reached(const glm::vec3& p, float margin = 0.0f) const {
    if (button) return std::abs(p.x - pos.x) <= 1.5f - margin && std::abs(p.z - pos.z) <= 1.5f - margin;
    return glm::distance(glm::vec3(p.x, 0, p.z), glm::vec3(pos.x, 0, pos.z)) < 2.0f - margin;
  }
};

std::string Head(const std::string& name) { return name.substr(0, name.find('-')); }

class StageWalkTest : public CharaFixture {
 protected:
  StageWalkTest() : rig(engine, false) {
    for (const std::string& path : rig.missing) ADD_FAILURE() << path;
    manager = rig.manager;
    config = rig.config;
    map = rig.map;
    pc = rig.pc;
  }

  bool Build(const std::string& id) {
    if (!rig.CreateMap(id)) return false;
    auto* data = map->GetComponent<MapDataManager>();
    floor = *data->current_floor_data;
    start = data->StartPos();
    pc->ClearData();
    engine.Frame(1.0f / 60.0f);
    pc->Setup(start);
    pc->SetStartState();
    pc->UpdateOne();
    return pc->character.model != nullptr;
  }

  std::vector<Target> Targets(const std::string& id) {
    std::vector<Target> out;
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
    EXPECT_TRUE(asset && asset->As<TemplateAsset>()) << id;
    if (!asset || !asset->As<TemplateAsset>()) return out;
    GameObject* layout = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject());
    NodeChecker::run(&layout->transform(), 3, [&](Transform* node, Transform* parent, int depth) {
      if (depth < 2) return true;
      const std::string name = node->gameObject().name();
      const std::string up = parent->gameObject().name();
      const std::string group = depth == 2 ? up : parent->parent()->gameObject().name();
      if (depth == 2 && group == "Treasure") out.push_back({"treasure " + name, node->position()});
      if (depth == 3 && group == "Npc" && Head(name).rfind("tr_0", 0) == 0)
        out.push_back({"treasure " + name + " carried by " + up, node->position()});
      if (depth == 3 && group == "Door") out.push_back({"key " + name + " of " + up, node->position()});
      if (depth == 3 && Head(name) == "trigger")
        out.push_back({"button " + group + "/" + up + "/" + name, node->position(), true});
      return true;
    });
    engine.DestroyAndDetach(layout);
    return out;
  }

  using Node = std::pair<int, int>;
  static constexpr float kGrid = 0.25f;  // spacing of the places the planner considers
  static glm::vec3 World(Node n) { return {n.first * kGrid, 0.0f, -n.second * kGrid}; }

  // Whether the body can stand at p: its own push-out, all eight rays,
  // leaves p where it is. The body is the judge, not a rule about widths.
  bool Fits(const glm::vec3& p) const {
    BasicCharacter probe;
    probe.check_wall_num = pc->character.check_wall_num;
    probe.check_wall_distance = pc->character.check_wall_distance;
    probe.wall_dir_param = pc->character.wall_dir_param;
    probe.next_pos = p;
    probe.CheckWallDir(glm::vec3(0.0f));
    return glm::distance(probe.next_pos, p) < 1e-3f;
  }

  // Breadth-first over the places where the body fits, from the start to
  // the first place that reaches the target; the turning points of that
  // path, or none.
  std::optional<std::vector<glm::vec3>> Path(const Target& t) const {
    const Node s{static_cast<int>(std::lround(start.x / kGrid)), static_cast<int>(std::lround(-start.z / kGrid))};
    const int max_i = static_cast<int>(floor.w / kGrid), max_j = static_cast<int>(floor.h / kGrid);
    std::map<Node, Node> from{{s, s}};
    std::deque<Node> open{s};
    while (!open.empty()) {
      Node n = open.front();
      open.pop_front();
      if (t.Reached(World(n), 0.2f)) {
        std::vector<Node> nodes;
        for (Node c = n;; c = from[c]) {
          nodes.insert(nodes.begin(), c);
          if (from[c] == c) break;
        }
        return Turns(nodes);
      }
      for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        Node m{n.first + di, n.second + dj};
        if (m.first < 0 || m.second < 0 || m.first > max_i || m.second > max_j) continue;
        if (from.count(m) || !Fits(World(m))) continue;
        from[m] = n;
        open.push_back(m);
      }
    }
    return std::nullopt;
  }

  static std::vector<glm::vec3> Turns(const std::vector<Node>& nodes) {
    std::vector<glm::vec3> out;
    for (size_t i = 1; i < nodes.size(); ++i) {
      bool last = i + 1 == nodes.size();
      if (last || nodes[i + 1].first - nodes[i].first != nodes[i].first - nodes[i - 1].first ||
          nodes[i + 1].second - nodes[i].second != nodes[i].second - nodes[i - 1].second)
        out.push_back(World(nodes[i]));
    }
    return out;
  }

  // Empty when the body reached the target, else why not.
  std::string Reach(const Target& t) {
    auto path = Path(t);
    if (!path) return "no way there on which the body fits between the walls";
    std::string stuck = Walk(*path);
    if (stuck.empty() && t.Reached(Pos())) return "";
    return stuck.empty() ? fmt::format("ended at ({:.2f}, {:.2f})", Pos().x, Pos().z) : stuck;
  }

  glm::vec3 Pos() const { return pc->character.model->transform().position(); }

  // Drags a finger from a fixed anchor towards each corner in turn. Empty
  // on success, else where the walk ended.
  std::string Walk(const std::vector<glm::vec3>& path) {
    pc->character.model->transform().SetPosition(start);
    pc->character.next_pos = start;
    const glm::vec2 anchor{540.0f, 960.0f};
    Touch(anchor);
    for (const glm::vec3& wp : path) {
      int steps = 0;
      const int limit = 60 + static_cast<int>(glm::distance(Pos(), wp) / 0.15f * 2.0f);
      for (;;) {
        glm::vec2 d{wp.x - Pos().x, wp.z - Pos().z};
        float l = glm::length(d);
        if (l < 0.05f) break;
        if (++steps > limit) {
          Release();
          return fmt::format("stuck at ({:.2f}, {:.2f}) on the way to ({}, {})", Pos().x, Pos().z, wp.x, wp.z);
        }
        // Full deflection moves 0.15 a step; near the corner, less, but
        // never under the length that counts as a touch.
        float k = std::max(std::min(1.0f, l / 0.15f), 0.13f);
        Touch(anchor + d / l * (54.0f * k));
      }
    }
    Release();
    return "";
  }

  void Touch(glm::vec2 at) {
    heist::Touch t;
    t.position = at;
    engine.input().touches = {t};
    engine.Frame(1.0f / 60.0f);
    pc->UpdateOne();
  }
  void Release() {
    engine.input().touches.clear();
    engine.Frame(1.0f / 60.0f);
    pc->UpdateOne();
  }

  StageRig rig;
  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  MapController* map = nullptr;
  PCController* pc = nullptr;
  MapDataManager::FLOORDATA floor;
  glm::vec3 start{0.0f};
};

// One case per packaged stage.
class StageWalkEveryStageTest : public StageWalkTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(StageWalkEveryStageTest, ThePlayerWalksFromTheStartToEveryTreasureKeyAndButton) {
  const std::string& id = GetParam();
  ASSERT_TRUE(Build(id)) << "stage " << id << " could not be built";
  std::vector<Target> targets = Targets(id);
  EXPECT_FALSE(targets.empty()) << "stage " << id << " has nothing to walk to";
  for (const Target& t : targets) {
    std::string why = Reach(t);
    if (!why.empty())
      ADD_FAILURE() << "stage " << id << ": cannot reach " << t.what << " at (" << t.pos.x << ", " << t.pos.z
                    << ") from the start (" << start.x << ", " << start.z << "): " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(Packaged, StageWalkEveryStageTest,
                         ::testing::ValuesIn(PackagedStageIds(Application().assetRoot())),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// The walker on a maze of its own: a treasure at the end of a passage two
// cells wide is reached, one behind a gap of one cell is not.
TEST_F(StageWalkTest, TheBodyPassesATwoCellPassageAndStopsAtAOneCellGap) {
  auto text = std::make_shared<TextAsset>();
  text->text = R"({"mapdata": [{"mapname": "W01", "data": [
    "0,0,0,0,0,0,0,0,0", "0,1,1,0,1,1,1,1,0", "0,1,1,0,1,1,1,1,0", "0,0,1,0,0,0,1,1,0",
    "0,1,1,1,1,1,1,1,0", "0,1,1,1,2,1,1,1,0", "0,1,1,1,1,1,1,1,0", "0,0,0,0,0,0,0,0,0"]}]})";
  manager->RemoveResource("0001", "mapdata");
  RESOURCE* r = manager->AddEntry("0001", "mapdata");
  r->asset = text;
  r->state = RESOURCE::STATE::SUCCESS;
  ASSERT_TRUE(Build("W01"));
  const Target wide{"treasure wide", {5.0f, 0.0f, -1.0f}};  // up the two-cell passage on the right
  const Target narrow{"treasure narrow", {1.0f, 0.0f, -1.0f}};  // behind the one-cell gap at column 2
  EXPECT_EQ(Reach(wide), "");
  EXPECT_NE(Reach(narrow), "");
}

}  // namespace
}  // namespace heist
