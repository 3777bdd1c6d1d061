/*
 * Drives StageInfo through real engine frames and checks the layout it places under its own
 * transform. LoadInfo either queues a request and leaves the state at WAIT, or refuses the
 * identifier and is READY at once. Frames then carry a queued request to READY, which is also
 * reached when the asset does not exist, so layout_missing has to be read to tell the two outcomes
 * apart.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/StageInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace heist {
namespace {

// Each test gets its own engine, so no resource entry or placed layout carries over from another
// test.
class StageInfoTest : public ::testing::Test {
 protected:
  StageInfoTest() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    loader = core->AddComponent<ResourceLoader>();
    manager = core->AddComponent<ResourceManager>();
    info = engine.CreateGameObject("StageInfo")->AddComponent<StageInfo>();
  }
  // Frames until the layout is placed; the count is bounded, not timed.
  bool RunUntilReady(int max_frames = 60) {
    // The state is tested before each frame, so a StageInfo that is already READY costs no frame;
    // after max_frames the result is simply false.
    for (int i = 0; i < max_frames && info->State() != StageInfo::STATE::READY; ++i) engine.Frame(1.0f / 60.0f);
    return info->State() == StageInfo::STATE::READY;
  }
  std::vector<std::string> Walk() {
    std::vector<std::string> seen;
    info->NodeCheck([&](Transform*, const std::string& name, const std::string& parent) {
      // A node directly under the layout root arrives with an empty parent and is recorded bare,
      // as "Start"; one level down it becomes "Start/start".
      seen.push_back(parent.empty() ? name : parent + "/" + name);
    });
    return seen;
  }

  Engine engine;
  ResourceLoader* loader = nullptr;
  ResourceManager* manager = nullptr;
  StageInfo* info = nullptr;
};

TEST_F(StageInfoTest, LoadsPlacesAndWalksTheLayoutToDepthTwo) {
  EXPECT_EQ(info->State(), StageInfo::STATE::NONE);
  EXPECT_TRUE(Walk().empty());  // nothing placed yet
  info->LoadInfo("X009");
  EXPECT_EQ(info->State(), StageInfo::STATE::WAIT);
  ASSERT_TRUE(RunUntilReady());
  ASSERT_EQ(info->transform()->childCount(), 1);
  EXPECT_EQ(info->transform()->GetChild(0)->gameObject().name(), "stageinfo_X009");
  EXPECT_FALSE(info->layout_missing);
  // Groups in child order, each followed by its placements; the keys under
  // the doors and the patrol points under the guards are not reported.
  EXPECT_EQ(Walk(), (std::vector<std::string>{"Start", "Start/start", "Npc", "Npc/npc_00", "Npc/npc_01", "Treasure",
                                              "Treasure/tr_02", "Treasure/tr_04", "Door", "Door/door_00",
                                              "Door/door_01", "Hole", "Hole/hole_00"}));
  // The lookup key is the fixed "stageinfo", without the stage identifier.
  RESOURCE* res = manager->GetResource("stageinfo", "no group");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->state, RESOURCE::STATE::SUCCESS);
}

TEST_F(StageInfoTest, ANewLoadReplacesTheLayout) {
  info->LoadInfo("X003");
  ASSERT_TRUE(RunUntilReady());
  info->LoadInfo("X008");
  // No frame has run since LoadInfo, so the old layout is removed inside the call, not when the
  // new one arrives.
  EXPECT_EQ(info->transform()->childCount(), 0);  // gone at once
  EXPECT_EQ(info->State(), StageInfo::STATE::WAIT);
  ASSERT_TRUE(RunUntilReady());
  ASSERT_EQ(info->transform()->childCount(), 1);
  EXPECT_EQ(info->transform()->GetChild(0)->gameObject().name(), "stageinfo_X008");
  info->ClearChild();
  EXPECT_EQ(info->transform()->childCount(), 0);
  EXPECT_TRUE(Walk().empty());
}

TEST_F(StageInfoTest, CameraCentreIsReportedAsGroupOrAsPlacement) {
  // Compares whole strings, so "Start/CameraCenter" does not satisfy a search for "CameraCenter".
  auto has = [](const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  info->LoadInfo("X003");
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(has(Walk(), "CameraCenter"));  // directly under the layout root
  info->LoadInfo("X008");
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(has(Walk(), "Start/CameraCenter"));  // inside a group
}

TEST_F(StageInfoTest, MissingLayoutDoesNotLeaveTheStageWaiting) {
  LogCapture log;
  info->LoadInfo("Q404");
  ASSERT_TRUE(RunUntilReady());
  EXPECT_TRUE(info->layout_missing);
  EXPECT_EQ(info->transform()->childCount(), 0);
  EXPECT_EQ(log.Count("stageinfo/Q404: no stage layout asset"), 1);
  EXPECT_TRUE(Walk().empty());
}

TEST_F(StageInfoTest, IdentifiersThatCouldEscapeTheLayoutFolderAreNotRequested) {
  // "X003 " differs from a loadable identifier only by its trailing space, so it shows that
  // identifiers are not trimmed before the check.
  for (const char* id : {"../mapdata/0001", "/etc/passwd", "a/b", "", "X003 ", "..", "a\\b"}) {
    SCOPED_TRACE(id);
    // A fresh capture for each identifier keeps the expected count at 1.
    LogCapture log;
    info->LoadInfo(id);
    EXPECT_EQ(info->State(), StageInfo::STATE::READY);
    EXPECT_TRUE(info->layout_missing);
    EXPECT_EQ(log.Count("not a stage identifier"), 1);
    EXPECT_FALSE(loader->IsLoading());
    // A refused identifier leaves no entry in the resource table, not even a failed one.
    EXPECT_FALSE(manager->GetResource("stageinfo", "no group"));
  }
  EXPECT_TRUE(StageInfo::IsValidStageId("XX03"));
  EXPECT_TRUE(StageInfo::IsValidStageId("stage_01-b"));
}

}  // namespace
}  // namespace heist
