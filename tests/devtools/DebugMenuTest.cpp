// The debug menu on its packaged template: opening and closing, the
// switches and their exact texts, the frame-rate mean, the screenshot mode,
// and the commands that close the panel before they reach the game.
#include "DevtoolsFixture.h"

#include "engine/ui/Image.h"
#include "game/app/GameStage.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/MoveInput.h"
#include "game/app/NodeChecker.h"

#include <optional>
#include <utility>
#include <vector>

namespace heist::test {
namespace {

using WALL_MODE = GameStageConfig::WALL_MODE;

// Drives the debug menu in two ways: Press calls the screen's dispatcher directly, while taps go
// through input and so also meet disabled buttons and the button cooldown. Tests change or read
// the stage configuration and compare it with the menu's texts. The menu hides itself when set up,
// so a test has to call Show or Open before it can use it. Some switches are static and outlive
// the engine, so they have to be put back after a test.
class DebugMenuTest : public DevtoolsFixture {
 public:
  DebugMenu* menu = nullptr;

  void SetUp() override {
    DevtoolsFixture::SetUp();
    menu = SpawnScreen<DebugMenu>("ui/DebugMenu");
    ASSERT_NE(menu, nullptr);
  }
  // As the developer top does when it starts a stage.
  void Show() {
    menu->gameObject()->SetActive(true);
    Step();
  }
  // A fatal assertion leaves only this helper, not the calling test, which would carry on with a
  // closed panel.
  void Open() {
    Show();
    TapButton(menu, "OpenButton");
    ASSERT_TRUE(menu->IsOpen());
  }
  // Walks the whole tree, with -1 as the depth argument so that deeply nested nodes count too.
  // Activity is judged through the parents, so a button under a hidden parent counts as hidden.
  std::vector<GameObject*> ActiveOpenButtons() {
    std::vector<GameObject*> found;
    NodeChecker::run(menu->transform(), -1, [&found](Transform* node, Transform*, int) {
      if (node->gameObject().name() == "OpenButton" && node->gameObject().activeInHierarchy())
        found.push_back(&node->gameObject());
      return true;
    });
    return found;
  }
};

TEST_F(DebugMenuTest, InitHidesTheMenuAndItsPanelAndShowsTheSwitches) {
  EXPECT_FALSE(menu->gameObject()->activeSelf()) << "the scene decides when it shows";
  Show();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(Shown(menu, "OpenButton"));
  EXPECT_EQ(TextOf(menu, "ChangeWallCalcText"), "壁：B") << "normal play's mode";
  EXPECT_EQ(TextOf(menu, "ChangeDeadFlagText"), "死亡：ON");
  EXPECT_EQ(TextOf(menu, "NpcSpeedText"), "NPC速度：通常");
}

TEST_F(DebugMenuTest, OutsideADeveloperBuildItNeverShows) {
  engine.application().SetLaunchOption(DevelopBuild::kLaunchOption, "");
  Show();
  // Show switched the object on, so finding it off a frame later means the menu put itself away.
  EXPECT_FALSE(menu->gameObject()->activeSelf());
}

TEST_F(DebugMenuTest, OpenButtonWhileOpenDoesNothing) {
  Open();
  Button* open = menu->GetButton("OpenButton");
  EXPECT_FALSE(open->interactable);
  // A refresh would show the changed switch: the guarded press must not.
  conf->chase_enable = false;
  // Press goes round the button and its interactable flag, so this reaches the menu's own guard.
  // The old text staying in place proves that no refresh ran.
  Press(menu, "OpenButton");
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(TextOf(menu, "ChangeChaseText"), "追っかけ：ON");

  Press(menu, "CloseButton");
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(open->interactable);
  // Press zeroes the button lock itself; a real tap does not, so Cool goes between a press and the
  // tap after it.
  Cool();
  TapButton(menu, "OpenButton");
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(TextOf(menu, "ChangeChaseText"), "追っかけ：OFF") << "opening refreshes the chase text";
}

TEST_F(DebugMenuTest, ATapOnThePanelKeepsItOpenAndATapOutsideClosesIt) {
  Open();
  Cool();
  GameObject* panel = menu->GetImage("MainPanel")->gameObject();
  const glm::vec2 inside = CenterOf(panel) + glm::vec2(0.0f, -10.0f);
  Tap(inside);
  EXPECT_TRUE(menu->IsOpen());
  Cool();
  Tap({540.0f, 10.0f});  // below the panel, on nothing of the menu
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(menu->GetButton("OpenButton")->interactable);
}

TEST_F(DebugMenuTest, WallModeCyclesThroughEveryModeAndLeavesAnUnknownOne) {
  // Starting from NONE, five presses visit every mode and the last one comes back to NONE.
  conf->check_wall_line = WALL_MODE::NONE;
  Open();
  const std::pair<WALL_MODE, const char*> cycle[] = {{WALL_MODE::LIGHT, "壁：軽"},
                                                     {WALL_MODE::NEW, "壁：新"},
                                                     {WALL_MODE::NEW2, "壁：B"},
                                                     {WALL_MODE::DEFAULT, "壁：重"},
                                                     {WALL_MODE::NONE, "壁：無"}};
  for (const auto& [mode, text] : cycle) {
    Press(menu, "ChangeWallCalc");
    EXPECT_EQ(conf->check_wall_line, mode);
    EXPECT_EQ(TextOf(menu, "ChangeWallCalcText"), text);
  }
  // For these values NextWallMode returns nullopt and the press leaves the setting alone. The
  // label falls back to the one NONE has, so the text alone cannot tell the two apart.
  for (int outside : {-1, 5, 99}) {
    conf->check_wall_line = static_cast<WALL_MODE>(outside);
    Press(menu, "ChangeWallCalc");
    EXPECT_EQ(static_cast<int>(conf->check_wall_line), outside);
    EXPECT_EQ(TextOf(menu, "ChangeWallCalcText"), "壁：無") << "no label for " << outside;
    EXPECT_EQ(DebugMenu::NextWallMode(static_cast<WALL_MODE>(outside)), std::nullopt);
  }
}

TEST_F(DebugMenuTest, SwitchesFlipAndShowTheirExactTexts) {
  Open();
  Press(menu, "ChangeDeadFlag");
  EXPECT_TRUE(conf->no_dead);
  EXPECT_EQ(TextOf(menu, "ChangeDeadFlagText"), "死亡：OFF");
  Press(menu, "ChangeChase");
  EXPECT_FALSE(conf->chase_enable);
  EXPECT_EQ(TextOf(menu, "ChangeChaseText"), "追っかけ：OFF");
  Press(menu, "NpcSpeed");
  EXPECT_TRUE(NpcLogic::slow_mode);
  EXPECT_EQ(TextOf(menu, "NpcSpeedText"), "NPC速度：スロー");
  Press(menu, "ChangeDeadFlag");
  Press(menu, "ChangeChase");
  Press(menu, "NpcSpeed");
  EXPECT_EQ(TextOf(menu, "ChangeDeadFlagText"), "死亡：ON");
  EXPECT_EQ(TextOf(menu, "ChangeChaseText"), "追っかけ：ON");
  EXPECT_EQ(TextOf(menu, "NpcSpeedText"), "NPC速度：通常");
  EXPECT_TRUE(menu->IsOpen()) << "switches keep the panel open";
}

TEST_F(DebugMenuTest, FrameRateIsTheMeanOfTheLastTenFramesAndStartsAfreshWhenShown) {
  Open();
  Press(menu, "ViewFPS");
  // Press runs no frame, so nothing can have been recorded yet.
  EXPECT_TRUE(menu->fps_records.empty());
  // Rates of 8, 4 and 2 frames a second are exact in single precision.
  for (int i = 0; i < 12; ++i) engine.Frame(0.125f);
  // Twelve frames are more than the window holds, so it is now filled with ten rates of 8.
  EXPECT_EQ(TextOf(menu, "FpsText"), "8fps");
  for (int i = 0; i < 5; ++i) engine.Frame(0.25f);
  EXPECT_EQ(menu->fps_records.size(), DebugMenu::kFpsFrames);
  // The five rates of 4 push out the oldest five of 8: (5 x 8 + 5 x 4) / 10 = 6.
  EXPECT_EQ(TextOf(menu, "FpsText"), "6fps") << "five frames at 8 and five at 4";

  Press(menu, "ViewFPS");  // hidden: nothing recorded meanwhile
  for (int i = 0; i < 3; ++i) engine.Frame(0.125f);
  Press(menu, "ViewFPS");
  engine.Frame(0.5f);
  EXPECT_EQ(TextOf(menu, "FpsText"), "2fps") << "the older frames are gone";
  engine.Frame(0.25f);
  // The records hold 2 and 4, and (2 + 4) / 2 = 3. Dividing by the full window of ten would give
  // 0.6.
  EXPECT_EQ(TextOf(menu, "FpsText"), "3fps") << "the mean of the two frames recorded, not of ten";
}

TEST_F(DebugMenuTest, SsModeHidesEveryOpenButtonAtAnyDepthAndClosesThePanel) {
  // One more "OpenButton" deeper than the screen's own index reaches.
  Transform* deep = menu->transform();
  for (int i = 0; i < 12; ++i) deep = &engine.CreateGameObject("Level", deep)->transform();
  engine.CreateGameObject("OpenButton", deep);
  Open();
  // One is the template's own button, the other the one just placed twelve levels down.
  ASSERT_EQ(ActiveOpenButtons().size(), 2u);
  Press(menu, "SSMode");
  EXPECT_TRUE(ActiveOpenButtons().empty());
  EXPECT_FALSE(menu->IsOpen());
  Cool();
  // Tapped by position, because the point is that nothing at this place answers any more.
  Tap({1080.0f - 110.0f, 1920.0f - 120.0f});  // where the open button was
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(DebugMenuTest, StageCommandsCloseThePanelBeforeTheyReachTheGame) {
  std::vector<std::string> seen;
  // The callback notes the panel's state at the moment of the call, which is what shows that
  // closing comes first; checking after the tap could not tell the order.
  menu->return_to_develop_top = [&] { seen.push_back(menu->IsOpen() ? "open" : "closed"); };
  for (const char* command : {"RestartStage", "NextStage", "ReturnToDevelopTop"}) {
    // Each pass makes two real taps, one to open and one for the command, so each needs its own
    // wait. The panel is opened anew because the command before closed it.
    Cool();
    Open();
    Cool();
    TapButton(menu, command);
    EXPECT_FALSE(menu->IsOpen()) << command;
  }
  EXPECT_EQ(flow->calls, (std::vector<std::string>{"RestartStage", "NextStage"}));
  EXPECT_EQ(seen, std::vector<std::string>{"closed"});
}

TEST_F(DebugMenuTest, ViewPerfTogglesTheDevelopLayerAndThePerformanceFlag) {
  GameObject* layer = engine.CreateGameObject("LayerDevelop", &app->transform());
  engine.CreateGameObject("PerfText", &layer->transform());
  // Starts hidden, so the first press must show the layer and pass true, and the second must undo
  // both.
  layer->SetActive(false);
  std::vector<bool> flags;
  menu->set_check_perf = [&flags](bool on) { flags.push_back(on); };
  Open();
  Press(menu, "ViewPerf");
  EXPECT_TRUE(layer->activeSelf());
  Press(menu, "ViewPerf");
  EXPECT_FALSE(layer->activeSelf());
  EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST_F(DebugMenuTest, StageTextShowsTheProgressName) {
  conf->stage_index = 4;
  conf->stage_id = "005";
  Open();
  Step();
  // The expected text comes from the configuration itself, so the test does not depend on how a
  // progress name is formatted.
  EXPECT_EQ(TextOf(menu, "StageInfo"), conf->GetProgressName());
}

TEST_F(DebugMenuTest, AnOpenPanelHoldsPlay) {
  app->AddComponent<GameStage>();
  Open();  // the stage controller starts with the menu shown
  Step();
  EXPECT_TRUE(BasicCharacter::share_data.isPause);
  EXPECT_TRUE(MoveInput::isPause);
  Press(menu, "CloseButton");
  Step();
  EXPECT_FALSE(BasicCharacter::share_data.isPause);
  // Both are static and would carry over into later tests in this process, so they are put back by
  // hand.
  BasicCharacter::share_data = BasicCharacterShareData{};
  MoveInput::isPause = false;
}

TEST(DebugMenuFps, MeanOverTheFramesRecordedUpToTen) {
  std::vector<float> records;
  EXPECT_EQ(DebugMenu::AddFps(records, 30.0f), "30fps");
  EXPECT_EQ(DebugMenu::AddFps(records, 60.0f), "45fps");
  for (int i = 0; i < 10; ++i) DebugMenu::AddFps(records, 20.0f);
  // Ten rates of 20 have filled the window; 40 replaces one of them, giving (9 x 20 + 40) / 10 =
  // 22.
  EXPECT_EQ(DebugMenu::AddFps(records, 40.0f), "22fps");
  EXPECT_EQ(records.size(), 10u);
  // Another 20 drops out: (8 x 20 + 40 + 2.5) / 10 = 20.25, so the mean is not rounded to a whole
  // number.
  EXPECT_EQ(DebugMenu::AddFps(records, 2.5f), "20.25fps") << "default float formatting";
}

}  // namespace
}  // namespace heist::test
