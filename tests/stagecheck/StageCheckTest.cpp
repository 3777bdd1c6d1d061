// heist_stagecheck as a user runs it: every packaged stage passes, and each
// rule fails on a fixture stage built to break it, with its own line. The
// rule fixtures share one room: a lower half with the start and an upper half
// behind a two-cell gap in row 3 (x 3.5 .. 5.5; one cell in FNARROW, and
// x 0.5 .. 2.5 in FSTAND, whose guard would otherwise see the start). OK01
// passes every rule; each other fixture changes one thing. The room-set
// fixtures (X018 .. X026, FROOMS) are taller mazes of three or four bands.
#include "support/RunHeist.h"

#include "engine/core/Application.h"
#include "game/app/GameStageConfig.h"
#include "game/map/MapDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace heist {
namespace {

namespace fs = std::filesystem;

std::string CheckerBinary() { return (fs::path(HEIST_BINARY).parent_path() / "heist_stagecheck").string(); }
std::string Fixtures() { return (fs::path(__FILE__).parent_path() / "fixtures").string(); }

test::RunResult Check(const std::string& args) { return test::RunProgram(CheckerBinary() + " " + args); }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(StageCheckTest, EveryPackagedStagePasses) {
  test::RunResult r = Check("");
  EXPECT_EQ(r.status, 0) << r.output;
  // At least the ten stages the game started with; more as they are added.
  const size_t at = r.output.find("heist_stagecheck: ");
  ASSERT_NE(at, std::string::npos) << r.output;
  EXPECT_GE(std::stoi(r.output.substr(at + 18)), 10) << r.output;
  EXPECT_NE(r.output.find(" stages, 0 faults"), std::string::npos) << r.output;
}

// The play list is content-complete: every stage it names ships a layout
// and a map, so the packaged run above checks all of them.
TEST(StageCheckTest, EveryStageOfThePlayListIsPackaged) {
  const fs::path root = Application().assetRoot();
  std::ifstream in(root / "mapdata" / "0001.json");
  std::stringstream text;
  text << in.rdbuf();
  auto list = MapDataManager::ParseMapDataList(text.str());
  ASSERT_TRUE(list);
  std::set<std::string> maps;
  for (const auto& m : list->mapdata) maps.insert(m.mapname);
  for (const char* id : GameStageConfig::stage_id_list) {
    EXPECT_TRUE(fs::exists(root / "stageinfo" / (std::string(id) + ".prefab.json"))) << id;
    EXPECT_EQ(maps.count(id), 1u) << id;
  }
}

TEST(StageCheckTest, WalksPrintsEachStagesWalkInSeconds) {
  test::RunResult r = Check("--assets " + Fixtures() + " --walks FWALK OK01");
  EXPECT_NE(r.output.find("stage FWALK: walk 36.3 s"), std::string::npos) << r.output;
  const size_t at = r.output.find("stage OK01: walk ");
  ASSERT_NE(at, std::string::npos) << r.output;
  EXPECT_GT(std::stof(r.output.substr(at + 17)), 0.0f) << r.output;
}

TEST(StageCheckTest, TheCleanFixturePasses) {
  test::RunResult r = Check("--assets " + Fixtures() + " OK01");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 stages, 0 faults"), std::string::npos) << r.output;
}

TEST(StageCheckTest, EachRuleFailsOnItsFixtureWithItsLine) {
  struct Case {
    const char* stage;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"FWALL", {"stage FWALL: tr_01: at (3, -3) is in the wall cell 3,3"}},
      {"FOFF",
       {"stage FOFF: tr_01: at (20, -2) is off the map",
        "stage FOFF: tr_01: at (20, -2) is out of the player's reach from the start"}},
      // The door's only key lies behind it: neither opens.
      {"FREACH",
       {"stage FREACH: tr_01: at (4.5, -1.5) is out of the player's reach from the start",
        "stage FREACH: door_00/key_00: at (1, -1) is out of the player's reach from the start"}},
      // The shut door stands at z -3.1 in the gap; its leaves' colliders
      // reach 0.25 to either side, so the nearest the body stands below it
      // is z -4.5, 2.0 from the treasure in the gap, which is out of reach.
      {"FDOOR",
       {"stage FDOOR: tr_01: at (4.5, -2.5) is out of the player's reach from the start",
        "stage FDOOR: door_00/key_00: at (1, -1) is out of the player's reach from the start"}},
      // OK01 with a second gap at x 0.5 .. 2.5 (and the start two cells to
      // the right, out of the guard's sight through it): the player walks
      // round the door. OK01, whose door holds the only gap, passes.
      {"FIDLE",
       {"stage FIDLE: door_00: at (4.5, -3) guards nothing: with it shut, every treasure, key, button and "
        "treasure-carrying guard is still reached from the start"}},
      // The gap is one cell wide: the body's side rays do not fit through.
      {"FNARROW", {"stage FNARROW: tr_01: at (4, -1) is out of the player's reach from the start"}},
      {"FDEADLY", {"stage FDEADLY: tr_01: at (4.5, -1.5) is reached only across an always-deadly zone"}},
      {"FCARRY",
       {"stage FCARRY: npc_00: carries a treasure, but no hole, weight or turret that a reachable button sets off "
        "meets its patrol path",
        "stage FCARRY: npc_00: at (6.1, -1.5) sees the start (3.5, -5.5) at step 105 while the player waits"}},
      // OK01 with its hole turned into a pusher on the same spot: a pusher
      // moves the guard but never kills it.
      {"FPUSH",
       {"stage FPUSH: npc_00: carries a treasure, but no hole, weight or turret that a reachable button sets off "
        "meets its patrol path"}},
      // The hole meets the guard, but its button is behind the locked door.
      {"FBUTTON",
       {"stage FBUTTON: npc_00/tr_02-0: at (1.5, -1.5) is out of the player's reach from the start",
        "stage FBUTTON: door_00/key_00: at (1, -1) is out of the player's reach from the start",
        "stage FBUTTON: hole_00/trigger: at (7, -1) is out of the player's reach from the start",
        "stage FBUTTON: npc_00: carries a treasure, but no hole"}},
      {"FLASER", {"stage FLASER: Laser_1-0: laser check point (2, -3) is inside a wall cell"}},
      {"FPOINT",
       {"stage FPOINT: npc_00: patrol point (1, -5) is nearer than 0.8 to a wall face along a probe ray; the guard "
        "stops short of it and walks in place",
        "stage FPOINT: npc_00: patrol leg (1, -5) -> (3, -5) comes nearer than 0.8 to a wall face",
        "stage FPOINT: npc_00: at (1.13333, -5) sees the start (3.5, -5.5) at step 33 while the player waits"}},
      // Both ends stand clear; the leg between them runs through the wall row.
      // The leg and the patrols below walk in the start's own room, so the
      // guard also sees the waiting player.
      {"FLEG",
       {"stage FLEG: npc_00: patrol leg (2, -1.5) -> (2, -4.5) comes nearer than 0.8 to a wall face",
        "stage FLEG: npc_00: at (2, -3.5) sees the start (3.5, -5.5) at step 47 while the player waits"}},
      {"FSPIKE",
       {"stage FSPIKE: npc_00: patrol leg (1.5, -5) -> (6.5, -5) crosses spike_00: the guard dies on its own",
        "stage FSPIKE: npc_00: at (1.63333, -5) sees the start (3.5, -5.5) at step 33 while the player waits"}},
      {"FSTAND", {"stage FSTAND: npc_00: stands at (6, -1.5) in Laser_1-0: the guard dies on its own"}},
      {"FTPL",
       {"stage FTPL: tr_07: names template 'tr_07' in group 'treasure', which is not in the start-up list",
        "stage FTPL: Laser_2-0: names template 'Laser_2' in group 'gimmick'",
        "stage FTPL: spin_01-0: names template 'spin_01' in group 'gimmick'"}},
      // The first guard looks down through the gap; the second stands
      // behind the wall row and sees nothing. The walker (OK01's, without
      // its door) starts unseen and sees the start from the gap's far side.
      {"FSIGHT",
       {"stage FSIGHT: npc_01: at (5, -2) sees the start (3.5, -5.5) on the first step",
        "stage FSIGHT: npc_00: at (6.1, -1.5) sees the start (3.5, -5.5) at step 105 while the player waits"}},
      // OK01 without the door shut in the gap: the walker's first wait faces
      // the camera, it turns to walk right, and past the gap it looks down
      // through it at the waiting player. OK01 itself passes: the shut door
      // cuts that line.
      {"FWAIT",
       {"stage FWAIT: npc_00: at (6.1, -1.5) sees the start (3.5, -5.5) at step 105 while the player waits"}},
      // Two stages of the play list on one maze (X015 has one pillar more).
      {"X014", {"stage X014: mapdata/0001: the maze is stage X015's with 1 cell changed"}},
      {"X015", {"stage X015: mapdata/0001: the maze is stage X014's with 1 cell changed"}},
      // One maze, the second with a band of rows (a gap and a room) added
      // below; the shorter is read against the taller at every row offset.
      {"X016", {"stage X016: mapdata/0001: the maze is stage X017's with 2 cells changed"}},
      {"X017", {"stage X017: mapdata/0001: the maze is stage X016's with 2 cells changed"}},
      // A standing guard with a treasure stands on its hole right above
      // the one-way gap (moved to x 5.5 .. 7.5); the hole's button lies
      // past it, so the player is caught on the way to it.
      {"FPINNED",
       {"stage FPINNED: hole_00/trigger: at (1.5, -1.5) is reached only within catching range of a standing guard "
        "with a treasure, which no trap the player reaches first kills",
        "stage FPINNED: npc_00: carries a treasure, but no hole, weight or turret that a reachable button sets off "
        "meets its patrol path"}},
      {"FWALK", {"stage FWALK: Start: the walk from the start past every target is 327 units, 36.3 s at the player's speed, "
                 "over the bound of 30 s"}},
      // A treasure walled in beside the room (a pocket walled on three
      // sides), and a spike wall in the void.
      {"FSHUT",
       {"stage FSHUT: mapdata/0001: floor cell 7,1 is walled on 3 sides, which the wall pieces leave partly open",
        "stage FSHUT: mapdata/0001: floor cell 7,2 is walled on 3 sides, which the wall pieces leave partly open",
        "stage FSHUT: tr_01: at (7, -1.5) is out of the player's reach from the start",
        "stage FSHUT: spike_00: at (8, 0) is in the void cell 8,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    test::RunResult r = Check("--assets " + Fixtures() + " " + c.stage);
    EXPECT_EQ(r.status, 1) << r.output;
    for (const std::string& line : c.lines) EXPECT_EQ(Count(r.output, line), 1) << line << "\n" << r.output;
    EXPECT_EQ(Count(r.output, "stage " + std::string(c.stage) + ":"), static_cast<int>(c.lines.size()))
        << "only the planted faults\n" << r.output;
  }
}

// A walker whose line never meets the hole, but whose moving floor carries
// it down through the gap onto it, can be killed; with the floor pointing
// up into the wall it cannot. The ride down also brings the walker into
// the start's room facing the waiting player; the floor pointing up keeps
// it above the wall row.
TEST(StageCheckTest, AMovingFloorCarriesTheWalkerOntoItsTrap) {
  struct Case {
    const char* stage;
    int carrier_faults;
    int idle_faults;
  };
  const Case cases[] = {{"FCONVEY", 0, 1}, {"FCONVEYUP", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    test::RunResult r = Check("--assets " + Fixtures() + " " + c.stage);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(Count(r.output, "stage " + std::string(c.stage) + ":"), c.carrier_faults + c.idle_faults) << r.output;
    EXPECT_EQ(Count(r.output, "carries a treasure, but no hole"), c.carrier_faults) << r.output;
    EXPECT_EQ(Count(r.output, "while the player waits"), c.idle_faults) << r.output;
  }
}

// Stages built from one set of rooms in one order are one stage to the
// player, however their wall rows' gaps and stubs differ. X018 holds four
// rooms: two treasures, a hole, a standing guard, the start. X019 is its
// rooms with other gaps and stubs; X024 is its rooms bottom to top in a
// maze two columns wider. X021 swaps the middle two rooms, X022 puts a hole
// in place of the third room's guard, X023 makes the third room two rows
// taller: each of those is a stage of its own. X025's top band is two rooms
// side by side; X026 swaps their contents left for right, which is X025 in
// a mirror.
TEST(StageCheckTest, StagesOnOneSetOfRoomsFailTogether) {
  const std::string rooms = "room by room: 3x9 treasure*2 | 4x9 hole treasure | 3x9 stand treasure | 4x9 start";
  const std::string upside_down = "room by room: 4x11 start | 3x11 stand treasure | 4x11 hole treasure | 3x11 treasure*2";
  struct Case {
    const char* stage;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"X018",
       {"stage X018: stageinfo/X018: the rooms are stage X019's, " + rooms,
        "stage X018: stageinfo/X018: the rooms are stage X024's mirrored top to bottom, " + rooms}},
      {"X019",
       {"stage X019: stageinfo/X019: the rooms are stage X018's, " + rooms,
        "stage X019: stageinfo/X019: the rooms are stage X024's mirrored top to bottom, " + rooms}},
      {"X024",
       {"stage X024: stageinfo/X024: the rooms are stage X018's mirrored top to bottom, " + upside_down,
        "stage X024: stageinfo/X024: the rooms are stage X019's mirrored top to bottom, " + upside_down}},
      {"X021", {}},
      {"X022", {}},
      {"X023", {}},
      {"X025",
       {"stage X025: stageinfo/X025: the rooms are stage X026's mirrored left to right, room by room: 4x4 "
        "treasure*2 | 4x4 hole | 4x9 stand treasure | 4x9 start"}},
      {"X026",
       {"stage X026: stageinfo/X026: the rooms are stage X025's mirrored left to right, room by room: 4x4 hole | 4x4 "
        "treasure*2 | 4x9 stand treasure | 4x9 start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    test::RunResult r = Check("--assets " + Fixtures() + " " + c.stage);
    EXPECT_EQ(r.status, c.lines.empty() ? 0 : 1) << r.output;
    for (const std::string& line : c.lines) EXPECT_EQ(Count(r.output, line + "\n"), 1) << line << "\n" << r.output;
    EXPECT_EQ(Count(r.output, "stage " + std::string(c.stage) + ":"), static_cast<int>(c.lines.size()))
        << "only the shared rooms\n" << r.output;
  }
}

// What the rule reads: each room lettered in the maze and described in
// order. FROOMS has a bar two cells long hanging from the top wall beside a
// two-cell opening, which divides two rooms; a row of pillars, which does
// not; and an L-shaped room beside a block of wall, which stays one room.
// Two single stubs in one column (X018's second room) are no divider.
TEST(StageCheckTest, SignaturePrintsTheRoomsAndTheCut) {
  test::RunResult r = Check("--assets " + Fixtures() + " --signature FROOMS X018");
  EXPECT_EQ(r.status, 1) << r.output;  // X018's shared rooms
  const char* expected[] = {
      "stage FROOMS: rooms: a: 4x4 treasure | b: 4x4 | c: 3x9 | d: 4x9 start\n"
      "  ###########\n"
      "  #aaaa#bbbb#\n"
      "  #aaaa#bbbb#\n"
      "  #aaaa+bbbb#\n"
      "  #aaaa+bbbb#\n"
      "  ####++#####\n"
      "  #ccccccccc#\n"
      "  #cc#ccc#cc#\n"
      "  #ccccccccc#\n"
      "  #####++####\n"
      "  ####dddddd#\n"
      "  ####dddddd#\n"
      "  #ddddddddd#\n"
      "  #ddddddddd#\n"
      "  ###########\n",
      "stage X018: rooms: a: 3x9 treasure*2 | b: 4x9 hole treasure | c: 3x9 stand treasure | d: 4x9 start\n",
      "  ##++#######\n  #bbbbb#bbb#\n  #bbbbbbbbb#\n  #bbbbbbbbb#\n  #bbbbb#bbb#\n  #######++##\n",
  };
  for (const char* text : expected) EXPECT_EQ(Count(r.output, text), 1) << text << "\n" << r.output;
}

TEST(StageCheckTest, WithoutIdsEveryLayoutUnderTheRootIsChecked) {
  test::RunResult r = Check("--assets " + Fixtures());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("heist_stagecheck: 37 stages, "), std::string::npos) << r.output;
  EXPECT_EQ(Count(r.output, "stage OK01:"), 0) << r.output;
  EXPECT_GT(Count(r.output, "stage FTPL:"), 0) << r.output;
}

TEST(StageCheckTest, AStageWithoutMapOrLayoutIsAFault) {
  test::RunResult r = Check("--assets " + Fixtures() + " Q404 ../x");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("stage Q404: mapdata/0001: no map of that name"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("stage ../x: stage id: not a valid stage identifier"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace heist
