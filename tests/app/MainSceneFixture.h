#pragma once
// The packaged scene "MainScene" loaded in a test engine over a recording
// audio backend, on its own data directory, stepped frame by frame (one
// game step a frame) until its launcher has started the first stage. The
// flow, its screens and its stage-start events are reached through the
// scene's own objects.
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/admobwrapper/UIAdIF.h"
#include "game/analytics/GameAnalyticsHelper.h"
#include "game/app/AppMain.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/KUpdater.h"
#include "game/app/MainSceneLauncher.h"
#include "game/app/SettingData.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NpcLogic.h"
#include "game/gimmick/Gimmick.h"
#include "game/perf/PerfChecker.h"
#include "game/ui/FrontScreen.h"
#include "game/ui/FrontUI.h"
#include "game/ui/SystemUI.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace heist {

class MainSceneFixture : public ::testing::Test {
 protected:
  MainSceneFixture() {
    ResetShared();
    data_dir =
        std::filesystem::temp_directory_path() / ("heist_app_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    engine.application().SetPersistentDataPath(data_dir.string());
    engine.input().SetScreen(1080, 1920);
    audio = std::make_shared<NullAudioBackend>([this] { return engine.time().unscaledTime; });
    engine.SetService<AudioBackend>(audio);
  }
  ~MainSceneFixture() override {
    engine.Shutdown();
    ResetShared();
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
  }

  static void ResetShared() {
    UIAdIF::Reset();
    SystemUI::ResetShared();
    KUpdater::ResetSysLock();
    PerfChecker::DisableAll();
    GameAnalyticsHelper::Shutdown();
    BasicCharacter::share_data = BasicCharacterShareData{};
    MoveInput::isPause = false;
    NpcLogic::enemy_speed = 1.0f;
    Gimmick::share_data.reset();
    FrontUI::EnableNUVMenu = true;
  }

  void Save(const std::string& file, const std::string& text) { std::ofstream(data_dir / file) << text; }
  std::string Saved(const std::string& file) const {
    std::ifstream in(data_dir / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Loads the scene and runs until the launcher has started the first stage
  // (the flow is in INIT, not yet stepped).
  void Launch() {
    engine.scenes().LoadScene("MainScene");
    Frame();
    app = engine.FindComponent<AppMain>("App");
    launcher = engine.FindComponent<MainSceneLauncher>("App");
    ASSERT_TRUE(app && launcher);
    config = app->GetComponent<GameStageConfig>();
    stage = app->GetComponent<GameStage>();
    settings = app->GetComponent<SettingData>();
    for (int i = 0; i < 600 && launcher->State() != MainSceneLauncher::STATE::READY; ++i) Frame();
    ASSERT_EQ(launcher->State(), MainSceneLauncher::STATE::READY);
    ASSERT_EQ(app->state, AppMain::STATE::INIT);
  }

  // Frames until `done` holds; false when it did not within `limit`.
  bool RunUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  bool RunToState(AppMain::STATE s) {
    return RunUntil([this, s] { return app->state == s; });
  }

  // Starts stage `index` afresh (the flow lands in INIT) and runs through
  // the first step of its START state, which makes the start event.
  void StartStage(int index, bool b_home = false) {
    config->stage_index = index;
    config->SetStageID();
    app->StartGame(b_home);
    ASSERT_TRUE(RunToState(AppMain::STATE::START));
    Frame();
  }

  // A touch held during the next frame only.
  void TapFrame(glm::vec2 at) {
    engine.input().touches = {Touch{0, at, TouchPhase::Began}};
    Frame();
    engine.input().touches.clear();
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }

  std::filesystem::path data_dir;
  Engine engine;
  std::shared_ptr<NullAudioBackend> audio;
  AppMain* app = nullptr;
  MainSceneLauncher* launcher = nullptr;
  GameStageConfig* config = nullptr;
  GameStage* stage = nullptr;
  SettingData* settings = nullptr;
};

}  // namespace heist
