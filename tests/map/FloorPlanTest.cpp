#include "game/map/MapDataManager.h"

#include "engine/core/Application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace heist {
namespace {

using FLOORDATA = MapDataManager::FLOORDATA;
using PIECE = MapDataManager::PIECE;

FLOORDATA Grid(const std::vector<std::string>& rows) {
  std::string error;
  auto f = MapDataManager::CreateFloorData(rows, &error);
  EXPECT_TRUE(f) << error;
  return f ? *f : FLOORDATA{};
}

// "key@rot" of the piece named after cell (iw, ih), or "" when none.
std::string PieceAt(const MapDataManager::FLOORPLAN& plan, int iw, int ih) {
  std::string name = "wall_" + std::to_string(iw) + "_" + std::to_string(ih);
  std::string out;
  for (const PIECE& p : plan.pieces)
    if (p.name == name) {
      EXPECT_TRUE(out.empty()) << "two pieces named " << name;
      EXPECT_FLOAT_EQ(p.pos.x, static_cast<float>(iw));
      EXPECT_FLOAT_EQ(p.pos.z, static_cast<float>(-ih));
      out = p.key + "@" + std::to_string(static_cast<int>(p.rot_y));
    }
  return out;
}

int Count(const MapDataManager::FLOORPLAN& plan, const std::string& key) {
  return static_cast<int>(std::count_if(plan.pieces.begin(), plan.pieces.end(), [&](const PIECE& p) { return p.key == key; }));
}

TEST(CsvTest, FieldsRowsAndWidth) {
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::vector<int>> cells;
  };
  const Case cases[] = {
      {{"1,,1"}, {{1, 0, 1}}},                       // an empty field is a wall
      {{"1,1,"}, {{1, 1, 0}}},                       // so is a trailing comma
      {{" 2 ,\t-1, +3 "}, {{2, -1, 3}}},             // trimmed, signed
      {{"2147483647,-2147483648"}, {{2147483647, -2147483648}}},
      {{"0,1", "1,0"}, {{0, 1}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0]);
    FLOORDATA f = Grid(c.rows);
    EXPECT_EQ(f.h, static_cast<int>(c.cells.size()));
    EXPECT_EQ(f.w, static_cast<int>(c.cells[0].size()));
    for (size_t r = 0; r < c.cells.size(); ++r)
      EXPECT_EQ(f.data[r], std::vector<int32_t>(c.cells[r].begin(), c.cells[r].end()));
  }
}

TEST(CsvTest, FaultsAreReportedNotGuessed) {
  struct Case {
    std::vector<std::string> rows;
    const char* fault;
  };
  const Case cases[] = {
      {{"1,x,1"}, "row 0 column 1: 'x' is not an integer"},
      {{"1,1", "1,1.5"}, "row 1 column 1: '1.5' is not an integer"},
      {{"2147483648"}, "is not an integer"},
      {{"+-1"}, "is not an integer"},
      {{"1 1"}, "is not an integer"},
      {{"1,1,1", "1,1"}, "row 1 has 2 cells, the map is 3 wide"},
      {{}, "the map has no rows"},
      {{""}, "row 0 is empty"},  // not one wall cell
      {{"1,1", " "}, "row 1 is empty"},
      {std::vector<std::string>(257, "0"), "the map has 257 rows, at most 256 are allowed"},
      {{"0", std::string(256 * 2, ',')}, "row 1 has more than 256 cells"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(MapDataManager::CreateFloorData(c.rows, &error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

TEST(CsvTest, MapDataListFormat) {
  std::string error;
  auto list = MapDataManager::ParseMapDataList(
      R"({"mapdata":[{"mapname":"001","data":["0,0","0,2"]},{"data":["1"]},{"mapname":"x","extra":1}]})", &error);
  ASSERT_TRUE(list) << error;
  ASSERT_EQ(list->mapdata.size(), 3u);
  EXPECT_EQ(list->mapdata[0].mapname, "001");
  EXPECT_EQ(list->mapdata[0].data, (std::vector<std::string>{"0,0", "0,2"}));
  EXPECT_EQ(list->mapdata[1].mapname, "");
  EXPECT_TRUE(list->mapdata[2].data.empty());
  EXPECT_TRUE(MapDataManager::ParseMapDataList("{}")->mapdata.empty());
  EXPECT_FALSE(MapDataManager::ParseMapDataList("{\"mapdata\": 3}", &error));
  EXPECT_FALSE(MapDataManager::ParseMapDataList(R"({"mapdata":[{"data":[1,2]}]})", &error));
  EXPECT_FALSE(MapDataManager::ParseMapDataList("not json", &error));
}

TEST(CsvTest, TheLargestGridIsRead) {
  std::string row = "0";
  for (int i = 1; i < MapDataManager::kMaxSide; ++i) row += ",1";
  auto f = MapDataManager::CreateFloorData(std::vector<std::string>(MapDataManager::kMaxSide, row));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->w, 256);
  EXPECT_EQ(f->h, 256);
}

TEST(PlanTest, AllWallsAreSolidBlocksPlusTheFrontEdge) {
  auto plan = MapDataManager::PlanFloor(Grid({"0,0,0", "0,0,0"}));
  EXPECT_EQ(Count(plan, "w0000"), 6);
  EXPECT_EQ(Count(plan, "w0004"), 3);
  EXPECT_EQ(plan.pieces.size(), 9u);
  EXPECT_FALSE(plan.start_pos);
  for (int iw = 0; iw < 3; ++iw) {
    const PIECE& p = plan.pieces[6 + iw];  // the front edge comes last
    EXPECT_EQ(p.name, "wall_" + std::to_string(iw) + "_x");
    EXPECT_EQ(p.pos, glm::vec3(iw, 0, -1));
    EXPECT_EQ(p.rot_y, 180.0f);
  }
}

TEST(PlanTest, EnclosedFloorCellTakesTheFirstCornerAndReservesItsNeighbours) {
  auto plan = MapDataManager::PlanFloor(Grid({"0,0,0", "0,1,0", "0,0,0"}));
  EXPECT_EQ(PieceAt(plan, 1, 1), "w0002@180");
  for (auto [iw, ih] : {std::pair{1, 0}, {0, 1}, {2, 1}, {1, 2}}) EXPECT_EQ(PieceAt(plan, iw, ih), "") << iw << ih;
  for (auto [iw, ih] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}}) EXPECT_EQ(PieceAt(plan, iw, ih), "w0000@0");
}

// Each corner alone: the rotation tells which two neighbours the piece fills.
TEST(PlanTest, OuterCornerRotations) {
  struct Case {
    std::vector<std::string> rows;
    int iw, ih;
    const char* piece;
  };
  const Case cases[] = {
      {{"-1,0,-1", "0,1,1", "-1,1,1"}, 1, 1, "w0002@180"},  // above and left
      {{"-1,0,-1", "1,1,0", "1,1,-1"}, 1, 1, "w0002@-90"},  // above and right
      {{"1,1,-1", "1,1,0", "-1,0,-1"}, 1, 1, "w0002@0"},    // right and below
      {{"-1,1,1", "0,1,1", "-1,0,-1"}, 1, 1, "w0002@90"},   // below and left
  };
  for (const Case& c : cases) {
    auto plan = MapDataManager::PlanFloor(Grid(c.rows));
    EXPECT_EQ(PieceAt(plan, c.iw, c.ih), c.piece) << c.rows[0];
  }
}

TEST(PlanTest, BorderFloorCellGetsNoCornerTowardsTheOutside) {
  // Cells outside read as void, which is not a wall.
  auto plan = MapDataManager::PlanFloor(Grid({"1,0", "0,0"}));
  EXPECT_EQ(PieceAt(plan, 0, 0), "w0002@0");  // right and below are walls
  plan = MapDataManager::PlanFloor(Grid({"1,1", "1,1"}));
  EXPECT_EQ(Count(plan, "w0002"), 0);
}

TEST(PlanTest, StraightWallsPreferLeftOverRight) {
  auto plan = MapDataManager::PlanFloor(Grid({"1,0,1", "1,0,1", "1,0,1"}));
  for (int ih = 0; ih < 3; ++ih) EXPECT_EQ(PieceAt(plan, 1, ih), "w0001@0");
  struct Case {
    std::vector<std::string> rows;
    const char* piece;
  };
  const Case cases[] = {
      {{"-1,-1,-1", "-1,0,1", "-1,-1,-1"}, "w0001@180"},  // right
      {{"-1,1,-1", "-1,0,-1", "-1,-1,-1"}, "w0001@90"},   // above
      {{"-1,-1,-1", "-1,0,-1", "-1,1,-1"}, "w0001@-90"},  // below
  };
  for (const Case& c : cases) EXPECT_EQ(PieceAt(MapDataManager::PlanFloor(Grid(c.rows)), 1, 1), c.piece);
}

TEST(PlanTest, InnerCornerWinsOverStraightWall) {
  auto plan = MapDataManager::PlanFloor(Grid({"1,1", "1,0"}));
  EXPECT_EQ(PieceAt(plan, 1, 1), "w0003@0");
  struct Case {
    std::vector<std::string> rows;
    const char* piece;
  };
  const Case cases[] = {
      {{"1,1", "0,1"}, "w0003@90"},   // right and above, at (0, 1)
      {{"0,1", "1,1"}, "w0003@180"},  // right and below, at (0, 0)
      {{"1,0", "1,1"}, "w0003@-90"},  // left and below, at (1, 0)
  };
  const std::pair<int, int> cells[] = {{0, 1}, {0, 0}, {1, 0}};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(PieceAt(MapDataManager::PlanFloor(Grid(cases[i].rows)), cells[i].first, cells[i].second),
              cases[i].piece);
}

// A grid assembled by hand rather than parsed may claim more rows than it
// holds; the missing rows read as void instead of memory past the rows.
TEST(PlanTest, RowsAGridClaimsButLacksReadAsVoid) {
  FLOORDATA f;
  f.w = 2;
  f.h = 40;
  f.data = {{0, 1}};
  EXPECT_EQ(f.At(0, 0), 0);
  EXPECT_EQ(f.At(1, 0), 1);
  for (int ih = 1; ih < f.h; ++ih) EXPECT_EQ(f.At(0, ih), -1) << ih;
  auto plan = MapDataManager::PlanFloor(f);
  EXPECT_EQ(PieceAt(plan, 0, 0), "w0001@180");
  EXPECT_EQ(PieceAt(plan, 0, 1), "");
}

TEST(PlanTest, VoidCellsGetNothingAndAreNoWall) {
  auto plan = MapDataManager::PlanFloor(Grid({"-1,0", "1,1"}));
  EXPECT_EQ(PieceAt(plan, 0, 0), "");
  EXPECT_EQ(PieceAt(plan, 1, 0), "w0001@-90");  // floor below; the void on its left is not floor
}

TEST(PlanTest, StartIsTheCellCornerAndTheLastStartWins) {
  auto plan = MapDataManager::PlanFloor(Grid({"1", "1", "1", "2"}));
  ASSERT_TRUE(plan.start_pos);
  EXPECT_EQ(*plan.start_pos, glm::vec3(-0.5f, 0.0f, -2.5f));
  plan = MapDataManager::PlanFloor(Grid({"2,1,1", "1,1,2"}));
  EXPECT_EQ(*plan.start_pos, glm::vec3(1.5f, 0.0f, -0.5f));
}

TEST(PlanTest, CentreOfTheGrid) {
  std::vector<std::string> rows(8, "0,1,1,1,1,1,1,1,1,0");
  auto plan = MapDataManager::PlanFloor(Grid(rows));
  EXPECT_EQ(plan.center_pos, glm::vec3(4.5f, 0.0f, -3.5f));
}

// Which cells the pieces fill: a piece fills its own cell, an outer corner
// the two wall neighbours it closes (rotation 0: right and below).
std::map<std::pair<int, int>, int> Footprint(const MapDataManager::FLOORPLAN& plan) {
  std::map<std::pair<int, int>, int> cover;
  for (const PIECE& p : plan.pieces) {
    int iw = static_cast<int>(p.pos.x), ih = static_cast<int>(-p.pos.z);
    if (p.key == "w0004") continue;  // decoration beyond the last row
    if (p.key != "w0002") {
      cover[{iw, ih}] += 1;
      continue;
    }
    int r = static_cast<int>(p.rot_y);
    bool right = r == 0 || r == -90, below = r == 0 || r == 90;
    cover[{right ? iw + 1 : iw - 1, ih}] += 1;
    cover[{iw, below ? ih + 1 : ih - 1}] += 1;
  }
  return cover;
}

// The packaged stages: every wall cell carries wall geometry and no floor
// cell does, so the wall colliders and the block grid describe one maze. A
// floor cell closed on three sides would break this (its losing corners
// reserve a wall that no piece fills), so maps must not hold one.
TEST(PlanTest, PackagedStagesAreCoveredExactlyByTheirPieces) {
  std::ifstream in(Application().assetRoot() + "/mapdata/0001.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto list = MapDataManager::ParseMapDataList(text.str(), &error);
  ASSERT_TRUE(list) << error;
  ASSERT_GE(list->mapdata.size(), 10u);
  for (const auto& m : list->mapdata) {
    SCOPED_TRACE(m.mapname);
    FLOORDATA f = Grid(m.data);
    auto cover = Footprint(MapDataManager::PlanFloor(f));
    for (int ih = 0; ih < f.h; ++ih)
      for (int iw = 0; iw < f.w; ++iw) EXPECT_EQ(cover.count({iw, ih}) > 0, f.At(iw, ih) == 0) << iw << "," << ih;
  }
}

TEST(PlanTest, DeadEndLeavesALosingCornersWallWithoutAPiece) {
  // The floor cell (1, 1) is closed above, left and right: the first corner
  // (above and left) wins, and the right wall, reserved by the second, gets
  // nothing.
  auto plan = MapDataManager::PlanFloor(Grid({"0,0,0", "0,1,0", "-1,1,-1"}));
  EXPECT_EQ(PieceAt(plan, 1, 1), "w0002@180");
  EXPECT_EQ(PieceAt(plan, 2, 1), "");
  EXPECT_EQ(Footprint(plan).count({2, 1}), 0u);
}

}  // namespace
}  // namespace heist
