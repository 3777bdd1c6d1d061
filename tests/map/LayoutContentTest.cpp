// The packaged layouts of the first ten stages: they load, use only the
// group names the stage controller knows, place everything on floor cells
// of their own maps, and between them use every kind of thing. Over the
// whole play list, each trap kind, patrol logic and the door with its key
// first turns up in a stage that brings in nothing else new, so that a
// player meets one unknown at a time.
#include "PackagedGrids.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "game/app/GameStageConfig.h"
#include "game/app/NodeChecker.h"
#include "game/map/MapDataManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace heist {
namespace {

// Each id names both a layout asset under "stageinfo/" and an entry in `grids`, and Survey asserts
// that both exist.
const char* const kFirstTen[] = {"001", "002", "X003", "X004", "X006", "X007", "X008", "X009", "X012", "XX03"};

// Without a hyphen, find gives npos and substr returns the whole name: "push_04-2" becomes
// "push_04", "trigger" stays as it is.
std::string Head(const std::string& name) { return name.substr(0, name.find('-')); }

struct Census {
  std::map<std::string, int> groups;  // placements per group
  int guards_standing = 0, guards_walking = 0, guards_chain = 0, carried_treasures = 0;
  int camera_as_group = 0, camera_as_placement = 0;
};

class LayoutContentTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadPackagedGrids(engine, grids); }

  // Checks one layout and adds what it holds to `census`.
  void Survey(const std::string& id, Census& census) {
    SCOPED_TRACE(id);
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("stageinfo/" + id);
    // A failed ASSERT returns from Survey, not from the test, so the caller carries on with the
    // next id and this stage is missing from the census.
    ASSERT_TRUE(asset && asset->As<TemplateAsset>());
    GameObject* layout = engine.Instantiate(*asset->As<TemplateAsset>()->gameObject());
    ASSERT_TRUE(grids.count(id));
    const auto& grid = grids[id];
    static const std::set<std::string> known = {"Npc",  "Hole",   "Heavy", "Door", "Anim",     "Spike",       "Laser",
                                                "Turret", "Move", "Goal",  "Treasure", "Start", "Key", "CameraCenter"};
    // The depth gives a node its role: 1 is a group, 2 a placement inside a group, and deeper
    // nodes are parts of a placement.
    NodeChecker::run(&layout->transform(), -1, [&](Transform* node, Transform* parent, int depth) {
      const std::string& name = node->gameObject().name();
      if (depth == 1) {
        EXPECT_TRUE(known.count(name)) << name;
        if (name == "CameraCenter") census.camera_as_group += 1;
      }
      if (depth == 2) {
        const std::string& group = parent->gameObject().name();
        census.groups[group] += 1;
        if (name == "CameraCenter") census.camera_as_placement += 1;
        CheckPlacement(node, group, census);
      }
      // Groups are mere containers, so their own position is not checked. The exception is a
      // CameraCenter group, which marks a place itself. Everything deeper is checked, including
      // triggers, targets and keys.
      if (depth >= 1 && !(depth == 1 && name != "CameraCenter")) {
        glm::vec3 p = node->position();
        // Rows run towards negative z, so a node at x 3.2, z -4.4 belongs to cell (3, 4). A value
        // above 0 accepts plain floor (1) and start (2), and refuses wall (0) and void (-1).
        int iw = static_cast<int>(std::lround(p.x)), ih = static_cast<int>(std::lround(-p.z));
        EXPECT_GT(grid.At(iw, ih), 0) << name << " at " << iw << "," << ih << " is not on a floor cell";
      }
      return true;
    });
    engine.DestroyAndDetach(layout);
  }

  void CheckPlacement(Transform* node, const std::string& group, Census& census) {
    const std::string& name = node->gameObject().name();
    std::map<std::string, int> kids;
    for (const auto& c : node->children()) kids[Head(c->name())] += 1;
    if (group == "Npc") {
      int points = 0, carried = 0;
      for (const auto& c : node->children()) {
        std::string h = Head(c->name());
        (h == "tr_01" || h == "tr_02" || h == "tr_03" || h == "tr_04" ? carried : points) += 1;
      }
      // No patrol point: the guard stands; one: it walks between two
      // places; more: it walks a chain of places.
      (points == 0 ? census.guards_standing : points == 1 ? census.guards_walking : census.guards_chain) += 1;
      census.carried_treasures += carried;
    } else if (group == "Hole" || group == "Heavy" || group == "Turret" || group == "Anim") {
      EXPECT_GE(kids["trigger"], 1) << name;
      EXPECT_GE(kids["target"], 1) << name;
    } else if (group == "Door") {
      EXPECT_GE(node->childCount(), 1) << name << " has no key";
    } else if (group == "Laser") {
      static const std::set<std::string> sizes = {"Laser_1", "Laser_3", "Laser_5"};
      EXPECT_TRUE(sizes.count(Head(name))) << name;
    }
    if (group == "Anim") {
      static const std::set<std::string> pushers = {"push_02", "push_04", "push_06", "push_08", "push_10"};
      EXPECT_TRUE(pushers.count(Head(name))) << name;
    }
  }

  Engine engine;
  std::map<std::string, MapDataManager::FLOORDATA> grids;
};

// What a player must learn to read a stage: its trap kinds, its guards'
// patrol logics and whether it has doors. Treasures, the start and the
// goal panel (which does nothing in play) are not among them.
std::set<std::string> ThingsToLearn(const Census& c) {
  std::set<std::string> things;
  for (const char* kind : {"Hole", "Heavy", "Spike", "Laser", "Turret", "Anim", "Move", "Door"})
    if (c.groups.count(kind) && c.groups.at(kind) > 0) things.insert(kind);
  if (c.guards_standing) things.insert("standing guard");
  if (c.guards_walking) things.insert("walking guard");
  if (c.guards_chain) things.insert("chain guard");
  return things;
}

std::string Joined(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

TEST_F(LayoutContentTest, TheFirstTenStagesTogetherUseEveryKind) {
  Census all;
  for (const char* id : kFirstTen) Survey(id, all);
  for (const char* kind : {"Npc", "Treasure", "Door", "Hole", "Heavy", "Anim", "Spike", "Laser", "Turret", "Move"})
    EXPECT_GE(all.groups[kind], 1) << kind;
  EXPECT_GE(all.guards_standing, 1);
  EXPECT_GE(all.guards_walking, 1);
  EXPECT_GE(all.guards_chain, 1);
  // The goal panel does nothing in play: a first stage that shows one
  // teaches the player a thing that is not there.
  EXPECT_EQ(all.groups["Goal"], 0);
  EXPECT_GE(all.carried_treasures, 1);
  EXPECT_GE(all.camera_as_group, 1);
  EXPECT_GE(all.camera_as_placement, 1);
}

// In play order, a stage may bring in at most one thing the stages before
// it have not shown; only the very first stage starts from nothing.
TEST_F(LayoutContentTest, EachStageOfThePlayListBringsInAtMostOneNewThing) {
  std::set<std::string> known;
  for (int index = 0; index < GameStageConfig::kStageCount; ++index) {
    const std::string id = GameStageConfig::stage_id_list[index];
    Census c;
    Survey(id, c);
    std::set<std::string> fresh;
    for (const auto& thing : ThingsToLearn(c))
      if (!known.count(thing)) fresh.insert(thing);
    if (index > 0) {
      EXPECT_LE(fresh.size(), 1u) << "stage " << id << " (index " << index << ") brings in " << Joined(fresh);
    }
    known.insert(fresh.begin(), fresh.end());
    if (index == 9) {
      EXPECT_EQ(known.size(), 11u) << "known after the first ten: " << Joined(known);
    }
  }
}

TEST_F(LayoutContentTest, TutorialsAreGentle) {
  for (const char* id : {"001", "002"}) {
    // The census is made anew for each tutorial, so the limits hold per stage and not for the
    // pair.
    Census c;
    Survey(id, c);
    EXPECT_EQ(c.groups["Npc"], 1) << id;
    EXPECT_GE(c.carried_treasures, 1) << id;  // the guard takes the treasure away
    for (const char* deadly : {"Spike", "Laser", "Turret"}) EXPECT_EQ(c.groups[deadly], 0) << id << " " << deadly;
  }
  Census last;
  Survey("XX03", last);
  EXPECT_GE(last.groups["Npc"], 3);
}

}  // namespace
}  // namespace heist
