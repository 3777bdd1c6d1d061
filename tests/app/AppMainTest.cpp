// The application flow on the packaged main scene: its step counts, the
// stage it starts from the saved progress, the home screen, the treasures
// of a stage without guards and the performance text.
#include "MainSceneFixture.h"

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/app/EventStageStart_00.h"
#include "game/app/EventStageStart_01.h"
#include "game/chara/NPCController.h"
#include "game/map/MapObject.h"
#include "game/ui/HomeTop.h"

namespace heist {
namespace {

using STATE = AppMain::STATE;

class AppMainTest : public MainSceneFixture {};

// A state entered by a step starts counting at 0 on its first step;
// StartGame, called between steps, leaves the count alone, and INIT leaves
// within its one step.
TEST_F(AppMainTest, TheStepCountRestartsOnTheFirstStepOfEachState) {
  Launch();
  app->state_cnt = 42;
  app->StartGame(false);
  EXPECT_EQ(app->state, STATE::INIT);
  EXPECT_EQ(app->state_cnt, 42);
  Frame();
  EXPECT_EQ(app->state, STATE::INIT_WAIT);
  EXPECT_EQ(app->state_cnt, 0);
  int expected = 0;
  while (app->state == STATE::INIT_WAIT) {
    EXPECT_EQ(app->state_cnt, expected++);
    Frame();
  }
  ASSERT_EQ(app->state, STATE::START);
  EXPECT_EQ(app->state_cnt, 0);
  EXPECT_EQ(app->start_event, nullptr);
  // The first START step makes the event and steps it once.
  Frame();
  EXPECT_EQ(app->state_cnt, 1);
  auto* ev = dynamic_cast<EventStageStart_01*>(app->start_event.get());
  ASSERT_NE(ev, nullptr);
  EXPECT_EQ(ev->state_cnt, 1);
}

struct LaunchCase {
  const char* name;
  const char* version;  // nullptr: no file
  const char* index;    // nullptr: no file
  const char* stage;
  const char* index_after;
};

class AppMainLaunchTest : public MainSceneFixture, public ::testing::WithParamInterface<LaunchCase> {};

// A fresh install (or saved data of another version) starts "001" and
// clears the stored stage; a later launch plays the stage after the stored
// one and leaves the file as it was.
TEST_P(AppMainLaunchTest, TheFirstStartChoosesTheStageFromTheSavedProgress) {
  const LaunchCase& c = GetParam();
  if (c.version) Save(GameStageConfig::kDataVersionFile, c.version);
  if (c.index) Save(GameStageConfig::kStageIndexFile, c.index);
  Launch();
  EXPECT_EQ(config->stage_id, c.stage);
  EXPECT_EQ(Saved(GameStageConfig::kDataVersionFile), GameStageConfig::kStageDataVersion);
  EXPECT_EQ(Saved(GameStageConfig::kStageIndexFile), c.index_after);
}

INSTANTIATE_TEST_SUITE_P(Launches, AppMainLaunchTest,
                         ::testing::Values(LaunchCase{"FreshInstall", nullptr, nullptr, "001", ""},
                                           LaunchCase{"OlderData", "201901010000", "4", "001", ""},
                                           LaunchCase{"LaterLaunch", GameStageConfig::kStageDataVersion, "4",
                                                      GameStageConfig::stage_id_list[5], "4"}),
                         [](const ::testing::TestParamInfo<LaunchCase>& param_info) { return param_info.param.name; });

// The home screen never opens on the two tutorial stages.
TEST_F(AppMainTest, StartGameWithHomeOpensItOnlyAfterTheTutorials) {
  Launch();
  for (int index : {0, 1, 2}) {
    SCOPED_TRACE(index);
    StartStage(index, true);
    const bool home = index > 1;
    EXPECT_EQ(app->b_open_home, home);
    ASSERT_NE(app->home_top, nullptr);
    EXPECT_EQ(app->layer_home->activeSelf(), home);
    EXPECT_EQ(app->home_top->gameObject()->activeSelf(), home);
    EXPECT_EQ(app->frontUI->gameObject()->activeSelf(), !home);
    EXPECT_EQ(app->frontScreen->bTapOff, home);
    if (home) {
      // Play waits behind the home screen until it returns.
      app->home_top->ReturnCallBack();
      EXPECT_FALSE(app->b_open_home);
      EXPECT_FALSE(app->layer_home->activeSelf());
      EXPECT_FALSE(app->frontScreen->bTapOff);
    }
  }
}

// Without guards to carry them the treasures come out when the start
// event ends; until then they wait hidden.
TEST_F(AppMainTest, AStageWithoutGuardsShowsItsTreasuresWhenTheStartEnds) {
  Launch();
  config->stage_load = false;  // no layout: no guards
  StartStage(2);
  auto* objects = engine.FindComponent<MapObject>("MapObject");
  GameObject* node = engine.CreateGameObject("tr_01");
  node->transform().SetPosition({4.0f, 0.0f, -4.0f});
  objects->AddObject(&node->transform(), MapObject::OBJ_TYPE::TREASURE, 0);
  ASSERT_EQ(objects->GetTotalCount(MapObject::OBJ_TYPE::TREASURE), 1);
  ASSERT_TRUE(engine.FindComponent<NPCController>("NPCController")->npcList.empty());
  EXPECT_EQ(objects->GetCount(MapObject::OBJ_TYPE::TREASURE, MapItem::STATE::NONE), 1);
  auto* ev = dynamic_cast<EventStageStart_00*>(app->start_event.get());
  ASSERT_NE(ev, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ev->state == EventStageStart_00::STATE::WAIT_TAP && ev->state_cnt >= 6; }));
  EXPECT_EQ(objects->GetCount(MapObject::OBJ_TYPE::TREASURE, MapItem::STATE::NONE), 1);
  TapFrame({540.0f, 900.0f});
  ASSERT_TRUE(RunToState(STATE::RUN));
  EXPECT_EQ(objects->GetCount(MapObject::OBJ_TYPE::TREASURE, MapItem::STATE::NONE), 0);
  EXPECT_FALSE(app->b_first_play);
  EXPECT_EQ(app->start_event, nullptr);
}

// The text averages the probe over at most the last 60 frames and is
// left alone, the list emptied, while the display is off.
TEST_F(AppMainTest, ThePerformanceTextAveragesAtMostSixtyFrames) {
  Launch();
  // The text sits in the developer layer, which the debug menu's ViewPerf shows.
  Transform* layer = app->transform()->Find("LayerDevelop");
  ASSERT_NE(layer, nullptr);
  layer->gameObject().SetActive(true);
  auto* text = engine.FindComponent<Text>("PerfText");
  ASSERT_NE(text, nullptr);
  app->check_perf = true;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(app->perf_list.size(), 30u);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(app->perf_list.size(), AppMain::kPerfFrames);
  EXPECT_EQ(text->text.rfind("ave tick:", 0), 0u) << text->text;
  app->check_perf = false;
  text->text = "off";
  Frame();
  EXPECT_TRUE(app->perf_list.empty());
  EXPECT_EQ(text->text, "off");
  EXPECT_FALSE(PerfChecker::AnyEnabled());
}

// The next stage stores the finished index and forgets the failures; a
// retry keeps them, since they decide when skipping is offered.
TEST_F(AppMainTest, NextStageAndRestartStageStartFromTheirOwnStage) {
  Launch();
  StartStage(3);
  stage->gameover_count = 2;
  config->is_pause = true;
  app->RestartStage();
  EXPECT_EQ(app->state, STATE::INIT);
  EXPECT_EQ(config->stage_index, 3);
  EXPECT_EQ(stage->gameover_count, 2);
  EXPECT_FALSE(config->is_pause);
  app->AddGameoverCount();
  EXPECT_EQ(stage->gameover_count, 3);

  ASSERT_TRUE(RunToState(STATE::START));
  config->is_pause = true;
  app->NextStage();
  EXPECT_EQ(app->state, STATE::INIT);
  EXPECT_EQ(config->stage_index, 4);
  EXPECT_EQ(config->stage_id, GameStageConfig::ConvIndex2Id(4));
  EXPECT_EQ(Saved(GameStageConfig::kStageIndexFile), "3");
  EXPECT_EQ(stage->gameover_count, 0);
  EXPECT_FALSE(config->is_pause);
}

// The developer switch swaps the top view and the bird view, and does
// nothing while neither is on.
TEST_F(AppMainTest, TheCameraSwitchTogglesTopAndBirdView) {
  Launch();
  StartStage(2);
  GameObject* top = app->topview_camera;
  GameObject* bird = app->bird_camera;
  ASSERT_TRUE(top && bird);
  ASSERT_TRUE(top->activeSelf());
  ASSERT_FALSE(bird->activeSelf());
  app->DebugSwitchCamera();
  EXPECT_FALSE(top->activeSelf());
  EXPECT_TRUE(bird->activeSelf());
  app->DebugSwitchCamera();
  EXPECT_TRUE(top->activeSelf());
  EXPECT_FALSE(bird->activeSelf());
  top->SetActive(false);
  app->DebugSwitchCamera();
  EXPECT_FALSE(top->activeSelf());
  EXPECT_FALSE(bird->activeSelf());
}

}  // namespace
}  // namespace heist
