#pragma once
// The developer screens on a headless 1080 x 1920 engine: an "App" with the
// stage configuration and a recording application flow, the packaged debug
// menu and developer top templates, a developer build by default, and the
// process-wide switches they touch put back after each test.
#include "gameui/ScreenFixture.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "game/app/GameStageConfig.h"
#include "game/chara/NpcLogic.h"
#include "game/develop/DebugMenu.h"
#include "game/develop/DevelopBuild.h"
#include "game/develop/DevelopTop.h"

#include <filesystem>
#include <string>

namespace heist::test {

class DevtoolsFixture : public ScreenFixture {
 public:
  GameObject* app = nullptr;
  GameStageConfig* conf = nullptr;
  FakeApp* flow = nullptr;

  void SetUp() override {
    ScreenFixture::SetUp();
    data_dir = std::filesystem::path(HEIST_TEST_OUTPUT) / "devtools" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    engine.application().SetPersistentDataPath(data_dir.string());
    engine.application().SetLaunchOption(DevelopBuild::kLaunchOption, "1");
    app = engine.CreateGameObject("App");
    conf = app->AddComponent<GameStageConfig>();
    flow = app->AddComponent<FakeApp>();
    Step();  // the configuration starts
  }
  void TearDown() override {
    NpcLogic::slow_mode = false;
    ScreenFixture::TearDown();
  }

  // Presses a button through the screen's dispatcher, past the cooldown of
  // the press before: what a tap does, without the frames a tap takes.
  static void Press(SimpleUIBase* screen, const char* name) {
    SimpleUIBase::btn_lock = 0;
    screen->CommonButtonCallback(name);
  }
  static std::string TextOf(SimpleUIBase* screen, const char* name) {
    Text* t = screen->GetText(name);
    return t ? t->text : "<no text " + std::string(name) + ">";
  }

  std::filesystem::path data_dir;
};

}  // namespace heist::test
