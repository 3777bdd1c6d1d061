// The developer top on its packaged template: the stage-identifier and
// stage-number displays with their bounds, every way of starting a stage,
// "ClearData", and the vibration list.
#include "DevtoolsFixture.h"

#include "engine/ui/Dropdown.h"
#include "game/app/DataAccessUtil.h"
#include "game/develop/DevelopTools.h"

#include <string>
#include <vector>

namespace heist::test {
namespace {

// Presses the buttons of the developer top and follows what they change: its own stage choice and
// texts, the stage configuration, the calls recorded by the fake application flow and the
// visibility of the debug menu. Both screens are spawned for every test, since starting a stage
// hides one and may show the other. Tests often set a position or index directly; the text catches
// up only with the next press or list change. The tool component that places the two screens is
// tested apart, on a fixture without them.
class DevelopTopTest : public DevtoolsFixture {
 public:
  DevelopTop* top = nullptr;
  DebugMenu* menu = nullptr;

  void SetUp() override {
    DevtoolsFixture::SetUp();
    menu = SpawnScreen<DebugMenu>("ui/DebugMenu");
    top = SpawnScreen<DevelopTop>("ui/DevelopTop");
    ASSERT_TRUE(menu && top);
    Step();
  }
  std::string SavedStageIndex() {
    auto text = DataAccessUtil::ReadTextFile((data_dir / GameStageConfig::kStageIndexFile).string());
    // A missing file gets its own marker, so a test can tell it from a file that exists but is
    // empty.
    return text ? *text : "<absent>";
  }
};

TEST_F(DevelopTopTest, StageNumberDisplayMarksIndicesPastTheStageOrder) {
  EXPECT_EQ(TextOf(top, "StageNo"), " Stage 1");
  // Indices count from 0 and the text from 1, so index 99 reads as stage 100. From index 100 on, a
  // star takes the place of the leading space.
  EXPECT_EQ(DevelopTop::StageNoText(99, GameStageConfig::kStageCount), " Stage 100");
  EXPECT_EQ(DevelopTop::StageNoText(100, GameStageConfig::kStageCount), "*Stage 101");
  EXPECT_EQ(DevelopTop::StageNoText(9999, GameStageConfig::kStageCount), "*Stage 10000");
}

TEST_F(DevelopTopTest, StageIndexStaysWithinZeroAndTenThousand) {
  struct Case {
    int from;
    const char* button;
    int to;
  };
  // The two ends behave differently. Going down stops at zero, so 5 - 10 gives 0, while going up
  // wraps at 10000, so 9995 + 10 gives 5. 9989 + 10 is exactly 9999 and stays.
  const Case cases[] = {
      {0, "StageNoDown", 0},        {0, "StageNoDownx10", 0},      {5, "StageNoDownx10", 0},
      {15, "StageNoDownx10", 5},    {1, "StageNoDown", 0},         {9999, "StageNoUp", 0},
      {9995, "StageNoUpx10", 5},    {99, "StageNoUp", 100},        {9989, "StageNoUpx10", 9999},
  };
  for (const Case& c : cases) {
    top->stage_index = c.from;
    Press(top, c.button);
    EXPECT_EQ(top->stage_index, c.to) << c.button << " from " << c.from;
    EXPECT_EQ(TextOf(top, "StageNo"), DevelopTop::StageNoText(c.to, GameStageConfig::kStageCount));
  }
}

TEST_F(DevelopTopTest, StageIdWrapsAroundTheListBothWays) {
  EXPECT_EQ(TextOf(top, "StageID"), "001");
  Press(top, "StageIDDown");
  EXPECT_EQ(TextOf(top, "StageID"), "9999");
  Press(top, "StageIDUp");
  Press(top, "StageIDUp");
  EXPECT_EQ(TextOf(top, "StageID"), "002");
  // Positions wrap by the length of the list, here three: 3 gives 0, -4 gives 2, the last entry,
  // and 7 gives 1. A bare remainder in C++ would be negative for -4.
  for (auto [pos, shown] : std::vector<std::pair<int, const char*>>{{3, "001"}, {-4, "9999"}, {7, "002"}}) {
    top->stage_id_pos = pos;
    EXPECT_EQ(top->ChosenStageId(), shown) << pos;
  }
  top->SetStageList({"X001", "X003"});
  // The position is still 7 from the loop, and 7 modulo 2 is 1, the second entry.
  EXPECT_EQ(TextOf(top, "StageID"), "X003") << "position 7 of two";
}

TEST_F(DevelopTopTest, StartByIdentifierSetsTheOverrideAndHandsOverToPlay) {
  top->SetStageList({"001", "X003"});
  Press(top, "StageIDUp");
  // A value left over from earlier play; starting a stage must set it back to 1.
  conf->enemy_speed = 0.5f;
  app->SetActive(false);  // as a return to the developer top leaves it
  Press(top, "StartStageButton");
  EXPECT_EQ(flow->calls, std::vector<std::string>{"StartGame"});
  EXPECT_EQ(conf->debug_stage_id, "X003");
  EXPECT_EQ(conf->enemy_speed, 1.0f);
  EXPECT_TRUE(app->activeSelf());
  EXPECT_FALSE(top->gameObject()->activeSelf());
  EXPECT_TRUE(menu->gameObject()->activeSelf()) << "play from the developer top has the debug menu";

  top->gameObject()->SetActive(true);
  // No frame has run since the top was switched on, so the menu is put away at the moment of
  // activation.
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "back on the picker the menu is put away";
  top->SetStageList({});
  Press(top, "StartStageButton");
  EXPECT_EQ(flow->calls.size(), 1u) << "an empty list starts nothing";
}

TEST_F(DevelopTopTest, StartByNumberDerivesTheIdentifierAndMovieModeDropsTheMenu) {
  // A leftover override that would compete with the chosen number, so this way of starting has to
  // empty it.
  conf->debug_stage_id = "X003";
  top->stage_index = 101;
  Press(top, "StartStageButton2");
  EXPECT_EQ(conf->debug_stage_id, "");
  EXPECT_EQ(conf->stage_index, 101);
  EXPECT_EQ(conf->stage_id, GameStageConfig::ConvIndex2Id(101));
  EXPECT_TRUE(menu->gameObject()->activeSelf());

  top->gameObject()->SetActive(true);
  top->stage_index = 2;
  Press(top, "StartStageButton2Mov");
  // Index 2 is the third stage and resolves to X003 by itself; the override was already emptied by
  // the press before.
  EXPECT_EQ(conf->stage_id, "X003");
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(flow->calls, (std::vector<std::string>{"StartGame", "StartGame"}));
}

TEST_F(DevelopTopTest, StartFromSaveClearsTheStageAndOpensHome) {
  conf->stage_id = "005";
  conf->debug_stage_id = "X003";
  Press(top, "StartZeroButton");
  EXPECT_EQ(conf->stage_id, "");
  EXPECT_EQ(conf->debug_stage_id, "");
  EXPECT_EQ(flow->calls, std::vector<std::string>{"StartGame(home)"});
}

TEST_F(DevelopTopTest, ClearDataForgetsTheSavedStageAndSetsTheFirstPlayFlag) {
  conf->stage_index = 7;
  conf->SaveStage();
  ASSERT_EQ(SavedStageIndex(), "7");
  int first_play = 0;
  top->set_first_play = [&first_play] { ++first_play; };
  Press(top, "ClearData");
  EXPECT_EQ(first_play, 1);
  // The file is still there but empty; an absent one would read as "<absent>".
  EXPECT_EQ(SavedStageIndex(), "");
  EXPECT_EQ(conf->stage_index, 0);
  // Loading from the emptied file must fall back to the first stage rather than fail on text
  // without a number.
  conf->LoadStage();
  EXPECT_EQ(conf->stage_id, "001") << "the next launch starts from the first stage";
  EXPECT_TRUE(flow->calls.empty()) << "clearing starts nothing";
}

TEST_F(DevelopTopTest, VibrationListHoldsTheHeaderAndEveryPattern) {
  ASSERT_NE(top->vibrateObj, nullptr);
  const std::vector<std::string> expected{"iOSVibrateList 0", "- 1011", "- 1102", "- 1311", "- 1350",
                                          "- 1351",           "- 1519", "- 1520", "- 1521", "- 4095"};
  EXPECT_EQ(top->vibrateObj->options, expected);
  // The number after the space is read, for patterns and header alike, so the header yields 0.
  // Text without a number yields -1.
  EXPECT_EQ(DevelopTop::VibrateNumber("- 1350"), 1350);
  EXPECT_EQ(DevelopTop::VibrateNumber("iOSVibrateList 0"), 0);
  EXPECT_EQ(DevelopTop::VibrateNumber("-"), -1);
  top->vibrateObj->SetValue(4);  // chosen: read, and nothing to play here
  EXPECT_EQ(top->vibrateObj->value(), 4);
}

TEST_F(DevelopTopTest, EveryButtonOfTheScreenIsOnTheTemplate) {
  for (const char* name : {"StartStageButton", "StageIDUp", "StageIDDown", "StartStageButton2", "StartStageButton2Mov",
                           "StageNoUp", "StageNoUpx10", "StageNoDown", "StageNoDownx10", "StageListClear",
                           "ClearFirstFlag", "StartZeroButton", "ClearData"})
    EXPECT_TRUE(Shown(top, name)) << name;
  // The menu is hidden here, so its buttons are only looked up, not tested for being visible as
  // those above are.
  for (const char* name :
       {"OpenButton", "CloseButton", "SwitchCamera", "ViewPerf", "ViewFPS", "AdErrorInterstitial", "AdErrorReward",
        "ChangeWallCalc", "RestartStage", "NextStage", "ChangeInput", "ChangeChase", "ChangeDeadFlag", "FourceFail",
        "FourceComplete", "KillAll", "NpcSpeed", "SSMode", "ReturnToDevelopTop"})
    EXPECT_NE(menu->GetButton(name), nullptr) << name;
}

}  // namespace
}  // namespace heist::test

namespace heist::test {
namespace {

// Kept apart from the fixture above, which spawns both screens itself: the lookups for an absent
// menu and top would then find those.
class DevelopToolsTest : public DevtoolsFixture {};

TEST_F(DevelopToolsTest, PlayScenePlacesTheScreensOnlyInADeveloperBuild) {
  // The fixture sets a developer build by default. The option has to change before the component
  // is added, since the screens are placed while it is being added.
  engine.application().SetLaunchOption(DevelopBuild::kLaunchOption, "");
  auto* plain = engine.CreateGameObject("Develop")->AddComponent<DevelopTools>();
  Step();
  EXPECT_EQ(plain->debug_menu, nullptr);
  EXPECT_EQ(DevelopBuild::FindAny(engine, "DebugMenu"), nullptr);
  EXPECT_EQ(DevelopBuild::FindAny(engine, "DevelopTop"), nullptr);

  engine.application().SetLaunchOption(DevelopBuild::kLaunchOption, "1");
  auto* tools = engine.CreateGameObject("Develop")->AddComponent<DevelopTools>();
  // No frame has run yet, so both objects must exist as soon as AddComponent returns.
  ASSERT_TRUE(tools->debug_menu && tools->develop_top);
  EXPECT_FALSE(tools->develop_top->activeSelf()) << "start-up shows it";
  Step();
  EXPECT_TRUE(tools->debug_menu->activeSelf()) << "play began without the developer top";
}

}  // namespace
}  // namespace heist::test
