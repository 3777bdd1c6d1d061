// "DevelopTop": the developer top with the in-play debug menu, alone (a
// developer build only: `heist --develop --scene DevelopTop`). The stage
// list is the packaged map data's, as start-up gives it in the play scene;
// a stage start and the menu's calls into the game only log here, and the
// menu appears once a stage is "started".
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/app/GameStageConfig.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"
#include "game/develop/DebugMenu.h"
#include "game/develop/DevelopBuild.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopTop.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapDataManager.h"
#include "game/ui/ScreenAppLink.h"

#include <string>
#include <vector>

namespace heist {
namespace {

// Answers the calls into the application flow with a log line.
class DevelopTopCheckApp : public ComponentOf<DevelopTopCheckApp>, public ScreenAppLink {
 public:
  static constexpr const char* kTypeName = "DevelopTopCheckApp";
  void StartGame(bool b_home) override {
    auto* conf = GetComponent<GameStageConfig>();
    Log::Info("DevelopTopCheck: StartGame({}) stage '{}' override '{}'", b_home, conf ? conf->stage_id : "",
              conf ? conf->debug_stage_id : "");
  }
  void NextStage() override { Log::Info("DevelopTopCheck: NextStage"); }
  void RestartStage() override { Log::Info("DevelopTopCheck: RestartStage"); }
  void AddGameoverCount() override { Log::Info("DevelopTopCheck: AddGameoverCount"); }
};

class DevelopTopCheck : public ComponentOf<DevelopTopCheck> {
 public:
  static constexpr const char* kTypeName = "DevelopTopCheck";

  void Start() override {
    if (!DevelopBuild::IsOn(engine())) {
      Log::Error("DevelopTopCheck: the developer top is a developer screen; run with --develop");
      return;
    }
    GameObject* menu = Spawn("ui/DebugMenu");
    GameObject* top = Spawn("ui/DevelopTop");
    auto* dev_top = top ? top->GetComponent<DevelopTop>() : nullptr;
    if (!dev_top) return;
    dev_top->SetStageList(StageList());
    if (auto* debug = menu ? menu->GetComponent<DebugMenu>() : nullptr) {
      debug->switch_camera = [] { Log::Info("DevelopTopCheck: DebugSwitchCamera"); };
      debug->set_check_perf = [](bool on) { Log::Info("DevelopTopCheck: check_perf {}", on); };
      debug->return_to_develop_top = [top] { top->SetActive(true); };
    }
    dev_top->set_first_play = [] { Log::Info("DevelopTopCheck: first play"); };
  }

 private:
  GameObject* Spawn(const char* path) {
    AssetPtr asset = AssetLoader::Of(engine()).LoadNow(path);
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    if (!t || !t->gameObject()) {
      Log::Error("DevelopTopCheck: no template at '{}'", path);
      return nullptr;
    }
    return engine().Instantiate(*t->gameObject());
  }

  // Every map name of the packaged map data, in file order.
  std::vector<std::string> StageList() {
    std::vector<std::string> names;
    auto* manager = engine().FindComponent<ResourceManager>("SystemCore");
    if (!manager) return names;
    StartUpResources::LoadNow(engine(), *manager, {"mapdata"});
    const std::string* text = manager->GetText("0001", "mapdata");
    if (auto list = text ? MapDataManager::ParseMapDataList(*text) : std::nullopt)
      for (const auto& m : list->mapdata) names.push_back(m.mapname);
    return names;
  }
};

void BuildDevelopTop(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  engine.CreateGameObjectIn(scene, "Main Camera")->AddComponent<Camera>()->clear_color = {0.09f, 0.1f, 0.16f, 1.0f};
  GameObject* app = engine.CreateGameObjectIn(scene, "App");
  app->AddComponent<GameStageConfig>();
  app->AddComponent<DevelopTopCheckApp>();
  engine.CreateGameObjectIn(scene, "DevelopTopCheck")->AddComponent<DevelopTopCheck>();
}

}  // namespace

void RegisterDevelopTopScene() { SceneManager::RegisterBuilder("DevelopTop", BuildDevelopTop); }

}  // namespace heist
