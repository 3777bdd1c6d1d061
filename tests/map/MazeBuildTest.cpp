/*
 * Builds whole mazes through CreateMap and checks that the results agree with each other: the
 * parsed grid, the wall pieces standing under the wall node, and the colliders and block grid
 * registered for collision. Some tests run over packaged stages, others put a small map text in
 * place of the packaged map data to get a known grid or a certain failure. All stages of a test
 * share one engine and one collision object, so each build has to be torn down before the next is
 * counted.
 */
#include "MazeFixture.h"
#include "PackagedGrids.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/map/LergeFloor.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>

namespace heist {
namespace {

const char* const kFirstTen[] = {"001", "002", "X003", "X004", "X006", "X007", "X008", "X009", "X012", "XX03"};

// Counts every collider on the object itself and on all its descendants, including several on one
// object.
int CountColliders(Transform* t) {
  std::vector<BoxCollider*> all;
  t->gameObject().GetComponents(all);
  int n = static_cast<int>(all.size());
  for (const auto& c : t->children()) n += CountColliders(&c->transform());
  return n;
}

using MazeBuildTest = MazeFixture;

TEST_F(MazeBuildTest, EveryStageOfTheFirstTenBuildsAPortraitMazeWithOneStart) {
  for (const char* id : kFirstTen) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(map->CreateMap(id));
    EXPECT_EQ(map->mapname, id);
    EXPECT_EQ(data->state, MapDataManager::STATE::READY);
    ASSERT_TRUE(data->current_floor_data);
    const auto& f = *data->current_floor_data;
    EXPECT_GT(f.h, f.w);
    EXPECT_LE(f.w, 13);
    EXPECT_LE(f.h, 21);
    int starts = 0;
    for (int ih = 0; ih < f.h; ++ih)
      for (int iw = 0; iw < f.w; ++iw) starts += f.At(iw, ih) == 2;
    EXPECT_EQ(starts, 1);
    // The start position is the corner half a cell up and left of the start cell.
    glm::vec3 s = data->StartPos();
    // A start cell (2, 3) gives the position (1.5, 0, -2.5). Adding the half cell back to x and to
    // the negated z leads to (2, 3) again, which must hold the start code.
    EXPECT_EQ(f.At(static_cast<int>(std::lround(s.x + 0.5f)), static_cast<int>(std::lround(-s.z + 0.5f))), 2);
    // For a grid of 11 x 15 cells this is (5, 0, -7), the middle of cell (5, 7).
    EXPECT_EQ(data->CenterPos(), glm::vec3(f.w * 0.5f - 0.5f, 0.0f, -f.h * 0.5f + 0.5f));

    // Equal counts show that no collider was left out or registered twice, and that none remained
    // from the stage before.
    EXPECT_EQ(static_cast<int>(Collision().data_list.size()), CountColliders(Wall()));
    EXPECT_GT(Collision().data_list.size(), 20u);
    for (const auto& d : Collision().data_list) {
      EXPECT_TRUE(d.isFixed);
      EXPECT_EQ(d.group_id, 0);
    }
    EXPECT_EQ(Collision().wallBlock2D.width, f.w);
    EXPECT_EQ(Collision().wallBlock2D.hidth, f.h);
    // Cells are centred on whole coordinates and rows run towards negative z, hence the half-cell
    // offset and the reversed z scale.
    EXPECT_EQ(Collision().block_offset, glm::vec3(0.5f, 0.0f, 0.5f));
    EXPECT_EQ(Collision().block_scale, glm::vec3(1.0f, 1.0f, -1.0f));
    // Only walls block: void cells, like floor and start, must be false in the block grid.
    for (int ih = 0; ih < f.h; ++ih)
      for (int iw = 0; iw < f.w; ++iw) EXPECT_EQ(Collision().wallBlock2D.At(iw, ih), f.At(iw, ih) == 0);
    // Without this, the next stage's collision list would also hold this stage's colliders and the
    // count above would no longer match.
    TearDownStage();
    EXPECT_EQ(Wall()->childCount(), 0);
    engine.Frame(1.0f / 60.0f);
  }
}

// The wall pieces' trim strips mark the faces a piece shows to the floor, so
// they tell whether each model is built for its rotation rule: every strip
// must lie in a wall cell, against a face whose other side is floor.
TEST_F(MazeBuildTest, WallTrimsFaceTheFloorOnEveryStage) {
  const std::vector<std::string> ids = PackagedStageIds(engine.application().assetRoot());
  ASSERT_GE(ids.size(), 10u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(map->CreateMap(id));
    const auto& f = *data->current_floor_data;
    int strips = 0;
    // The lambda calls itself for the children, so it needs a named std::function that it can
    // capture by reference.
    std::function<void(Transform*)> visit = [&](Transform* t) {
      if (t->gameObject().name().rfind("edge", 0) == 0) {
        ++strips;
        glm::vec3 p = t->position();
        float col = p.x, row = -p.z;
        // Rounding finds the cell the strip lies in, and the rest tells how far it is from the
        // cell's centre. A strip at column 3.45, row 2.1 is in cell (3, 2) with offsets 0.45 and
        // 0.1.
        int iw = static_cast<int>(std::lround(col)), ih = static_cast<int>(std::lround(row));
        float dc = col - iw, dr = row - ih;
        // The larger offset picks the face. With 0.45 against 0.1 it is the column, and its sign
        // gives the side, so the neighbour is (4, 2); an offset of -0.45 would give (2, 2).
        int nw = iw, nh = ih;
        (std::abs(dc) > std::abs(dr) ? nw : nh) += (std::abs(dc) > std::abs(dr) ? dc : dr) > 0 ? 1 : -1;
        std::string where = t->parent()->gameObject().name() + "/" + t->gameObject().name();
        EXPECT_EQ(f.At(iw, ih), 0) << where << " is not in a wall cell";
        // Cells outside the grid read as void, so a strip turned to the outside fails here too.
        EXPECT_GT(f.At(nw, nh), 0) << where << " faces " << nw << "," << nh << ", which is not floor";
      }
      for (const auto& c : t->children()) visit(&c->transform());
    };
    visit(Wall());
    // If no strip were found, the checks above would never run and the test would pass without
    // having looked at anything.
    EXPECT_GT(strips, 20);
    TearDownStage();
    engine.Frame(1.0f / 60.0f);
  }
}

TEST_F(MazeBuildTest, PiecesStandWhereTheirCellsAreTurnedAsPlanned) {
  PutMapText(R"({"mapdata":[{"mapname":"t","data":["0,0,0,0","0,1,2,0","0,0,0,0"]}]})");
  ASSERT_TRUE(map->CreateMap("t"));
  auto plan = MapDataManager::PlanFloor(*data->current_floor_data);
  ASSERT_EQ(Wall()->childCount(), static_cast<int>(plan.pieces.size()));
  for (int i = 0; i < Wall()->childCount(); ++i) {
    Transform* t = Wall()->GetChild(i);
    // Pieces are compared by position in the list, so the children must be created in the order of
    // the plan.
    const auto& p = plan.pieces[static_cast<size_t>(i)];
    EXPECT_EQ(t->gameObject().name(), p.name);
    EXPECT_NEAR(glm::distance(t->position(), p.pos), 0.0f, 1e-5f);
    // Comparing directions avoids comparing angles, where -90 and 270 mean the same turn. Rotation
    // 0 looks along positive z, and 90 along positive x.
    glm::vec3 fwd = t->forward();
    float expect = glm::radians(p.rot_y);
    EXPECT_NEAR(fwd.x, std::sin(expect), 1e-5f) << p.name;
    EXPECT_NEAR(fwd.z, std::cos(expect), 1e-5f) << p.name;
  }
  // The floor cells' corners stand in for the walls above and below them.
  EXPECT_TRUE(Wall()->Find("wall_1_1"));
  EXPECT_TRUE(Wall()->Find("wall_2_1"));
  // Cell (1, 1) has walls above and on its left, so its corner piece fills (1, 0), and that cell
  // gets no piece of its own.
  EXPECT_FALSE(Wall()->Find("wall_1_0"));
  EXPECT_EQ(data->StartPos(), glm::vec3(1.5f, 0.0f, -0.5f));
}

TEST_F(MazeBuildTest, FloorPlaneCoversTheInteriorCells) {
  std::string rows;
  // Makes eight quoted rows of ten cells, with walls in the first and last column. The fourth row
  // holds a start cell, as a map without one is refused.
  for (int i = 0; i < 8; ++i) rows += std::string(i ? "," : "") + (i == 3 ? "\"0,1,1,1,2,1,1,1,1,0\"" : "\"0,1,1,1,1,1,1,1,1,0\"");
  PutMapText("{\"mapdata\":[{\"mapname\":\"ten\",\"data\":[" + rows + "]}]}");
  ASSERT_TRUE(map->CreateMap("ten"));
  EXPECT_EQ(data->CenterPos(), glm::vec3(4.5f, 0.0f, -3.5f));
  Transform* floor = root->transform().Find("LergeFloor");
  ASSERT_TRUE(floor && floor->gameObject().GetComponent<LergeFloor>());
  Transform* scaled = floor->GetChild(0);
  // The grid is 10 x 8; without its outermost ring of cells 8 x 6 remain. The tiling is half of
  // that, one repeat for every two cells.
  EXPECT_EQ(scaled->localScale(), glm::vec3(8.0f, 1.0f, 6.0f));
  Transform* plane = scaled->GetChild(0);
  auto* renderer = plane->gameObject().GetComponent<MeshRenderer>();
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->tiling, glm::vec2(4.0f, 3.0f));
  // The unit plane, scaled, spans the cells 1..8 x 1..6.
  glm::vec3 lo = plane->TransformPoint({-0.5f, 0.0f, 0.5f});
  glm::vec3 hi = plane->TransformPoint({0.5f, 0.0f, -0.5f});
  // A cell reaches half a unit beyond its centre, so columns 1 to 8 span x 0.5 to 8.5, and rows 1
  // to 6 span z -0.5 to -6.5.
  EXPECT_NEAR(lo.x, 0.5f, 1e-5f);
  EXPECT_NEAR(hi.x, 8.5f, 1e-5f);
  EXPECT_NEAR(lo.z, -0.5f, 1e-5f);
  EXPECT_NEAR(hi.z, -6.5f, 1e-5f);
}

// Every way a build can fail: one line naming the stage and the fault, no
// piece standing, nothing registered, no grid, no floor data.
TEST_F(MazeBuildTest, FailedBuildLeavesNothingBehind) {
  struct Case {
    const char* map_text;  // null: the packaged map data
    const char* stage;
    const char* drop_key;  // a resource taken away first
    const char* line;
  };
  const Case cases[] = {
      {nullptr, "X999", nullptr, "map X999: no map of that name in the map data"},
      {nullptr, "x003", nullptr, "map x003: no map of that name"},  // names are case-sensitive
      {R"({"mapdata":[{"mapname":"b","data":["0,0,0","0,a,0","0,0,0"]}]})", "b", nullptr,
       "map b: row 1 column 1: 'a' is not an integer"},
      {R"({"mapdata":[{"mapname":"s","data":["0,0,0","0,2","0,0,0"]}]})", "s", nullptr,
       "map s: row 1 has 2 cells, the map is 3 wide"},
      {R"({"mapdata":[{"mapname":"e","data":[]}]})", "e", nullptr, "map e: the map has no rows"},
      {R"({"mapdata":"nope"})", "n", nullptr, "map n: 'mapdata' is not a list"},
      {R"({"mapdata":[{"mapname":"w","data":["0,0","0,1"]}]})", "w", nullptr,
       "map w: the map has no start cell (code 2)"},
      {R"({"mapdata":[{"mapname":"v","data":["-1,-1","-1,-2"]}]})", "v", nullptr,
       "map v: every cell of the map is void"},
      {R"({"mapdata":[{"mapname":"r","data":["0,0,0","","0,2,0"]}]})", "r", nullptr, "map r: row 1 is empty"},
      {R"({"mapdata":[{"mapname":"d","data":["0,2,0"]},{"mapname":"d","data":["0,2,0"]}]})", "d", nullptr,
       "map d: mapname 'd' is given twice (mapdata[0] and mapdata[1])"},
      {nullptr, "X003", "w0003", "map X003: wall piece template 'w0003' in group 'mapparts_0001' is not loaded"},
      {nullptr, "001", "0001", "map 001: map data asset '0001' in group 'mapdata' is not loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // A stage built before leaves its grid in place until the next build.
    PutMapText(R"({"mapdata":[{"mapname":"ok","data":["0,0,0","0,2,0","0,0,0"]}]})");
    ASSERT_TRUE(map->CreateMap("ok"));
    map->ClearData();
    // Clearing the map takes the pieces away but is not relied on for the collision list, which is
    // emptied by hand. The block grid is left alone, so the zero width checked below has to come
    // from the failing build itself.
    Collision().data_list.clear();
    engine.Frame(1.0f / 60.0f);

    // The small "ok" map has replaced the packaged map data, which cases without a text of their
    // own need back.
    Put("0001", "mapdata", AssetLoader::Of(engine).LoadNow("mapdata/0001"));
    if (c.map_text) PutMapText(c.map_text);
    if (c.drop_key) {
      // The table does not say which group a key belongs to, so it is removed from both.
      manager->RemoveResource(c.drop_key, "mapdata");
      manager->RemoveResource(c.drop_key, "mapparts_0001");
    }
    data->ClearData();
    // Capturing starts only after the preparations, so that the single line counted below comes
    // from the failing build.
    LogCapture log;
    EXPECT_FALSE(map->CreateMap(c.stage));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(c.line)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(Wall()->childCount(), 0);
    EXPECT_TRUE(Collision().data_list.empty());
    EXPECT_EQ(Collision().wallBlock2D.width, 0);
    EXPECT_TRUE(Collision().wallBlock2D.block_list.empty());
    EXPECT_EQ(data->state, MapDataManager::STATE::NONE);
    EXPECT_FALSE(data->current_floor_data);
    // A grid-less collision object stops nothing.
    EXPECT_FALSE(Collision().CheckHit({0, 0.5f, 0}, {3, 0.5f, -3}, -1));

    if (c.drop_key) {
      // The resource is put back so that later cases start with a full set. The key is wrapped in
      // a std::string because == on two char pointers would compare addresses, not text.
      const char* path = std::string(c.drop_key) == "w0003" ? "mapparts/wall_03" : "mapdata/0001";
      const char* group = std::string(c.drop_key) == "w0003" ? "mapparts_0001" : "mapdata";
      Put(c.drop_key, group, AssetLoader::Of(engine).LoadNow(path));
    }
  }
}

TEST_F(MazeBuildTest, ClearDataEmptiesEveryPartOfTheMap) {
  ASSERT_TRUE(map->CreateMap("X004"));
  // MapWall is missing from this list because the build has already filled it; the other parts get
  // one object each so that there is something to clear.
  for (const char* child : {"MapFloor", "MapGimmick", "MapObject"})
    engine.CreateGameObject("placed", root->transform().Find(child));
  map->ClearData();
  for (const char* child : {"MapFloor", "MapWall", "MapGimmick", "MapObject"})
    EXPECT_EQ(root->transform().Find(child)->childCount(), 0) << child;
  EXPECT_TRUE(root->transform().Find("LergeFloor"));
  // The data manager's own clearing also forgets the positions.
  ASSERT_TRUE(map->CreateMap("X004"));
  // The position must differ from zero first, or the zero found after clearing would prove
  // nothing.
  EXPECT_NE(data->StartPos(), glm::vec3(0.0f));
  data->ClearData();
  EXPECT_EQ(data->state, MapDataManager::STATE::NONE);
  EXPECT_EQ(data->StartPos(), glm::vec3(0.0f));
  EXPECT_EQ(data->CenterPos(), glm::vec3(0.0f));
  // This time only the data manager was cleared, and the wall pieces have to be gone all the same.
  EXPECT_EQ(Wall()->childCount(), 0);
}

}  // namespace
}  // namespace heist
