// "GimmickCheck": one stage's maze (the stage id comes from --stage,
// "XX03" by default, the stage with the most trap kinds) with every gimmick
// of its layout and the player at the map's start, under a camera that
// shows the whole maze from above. The player walks by the keys or a drag;
// stepping on buttons, doors opening, the goal and traps that hold the
// player are logged. Space stands in for taking every door's key. Guards
// and items are left out.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/app/GameStageConfig.h"
#include "game/app/KUpdater.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopStage.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapController.h"

#include <memory>

namespace heist {
namespace {

// High above and a little behind the layout's centre, so a 13 x 19 maze
// fits a portrait screen.
const glm::vec3 kCameraOffset{0.0f, 30.0f, -9.0f};
constexpr float kCameraFov = 45.0f;

class GimmickCheck : public ComponentOf<GimmickCheck, KUpdater> {
 public:
  static constexpr const char* kTypeName = "GimmickCheck";

  void Start() override {
    std::string stage_id = engine().application().launchOption("stage");
    if (stage_id.empty()) stage_id = "XX03";
    Preload();
    Camera* camera = engine().FindComponent<Camera>("Main Camera");
    RelativePosMoveInput::cnv_camera = camera;
    stage_ = std::make_unique<DevelopStage>(engine(), "GimmickCheck");
    if (!stage_->Build(stage_id)) return;
    if (camera) {
      glm::vec3 c = stage_->camera_center();
      camera->fov = kCameraFov;
      camera->transform()->SetPosition(c + kCameraOffset);
      camera->transform()->LookAt(c);
    }
    glm::vec3 s = stage_->start();
    Log::Info("GimmickCheck: stage {} ready, {} gimmicks, player at {}, {}", stage_id,
              stage_->gimmicks() ? stage_->gimmicks()->gimmick_list.size() : 0, s.x, s.z);
  }

  void OnDestroy() override {
    if (stage_ && stage_->player() && stage_->player()->character.model) {
      glm::vec3 p = stage_->player()->character.model->transform().position();
      Log::Info("GimmickCheck: player final position {}, {}", p.x, p.z);
    }
    stage_.reset();
    BasicCharacter::share_data = BasicCharacterShareData{};
    RelativePosMoveInput::cnv_camera = nullptr;
  }

 protected:
  void UpdateOne() override {
    if (!stage_) return;
    if (engine().input().GetKeyDown(KeyCode::Space) && !space_seen_) stage_->UnlockAllDoors();
    space_seen_ = engine().input().GetKey(KeyCode::Space);
    stage_->Step();
  }

 private:
  void Preload() {
    auto* manager = engine().FindComponent<ResourceManager>("SystemCore");
    if (!manager) return;
    StartUpResources::LoadNow(engine(), *manager, {"mapdata", "mapparts_0001", "char", "eff", "gimmick", "trigger"});
  }

  std::unique_ptr<DevelopStage> stage_;
  // A held key is one press even when a frame runs several steps.
  bool space_seen_ = false;
};

void BuildCharacters(Engine& engine, Scene& scene) {
  GameObject* hub = engine.CreateGameObjectIn(scene, "CharController");
  GameObject* pc = engine.CreateGameObject("PCController", &hub->transform());
  pc->AddComponent<RelativePosMoveInput>();
  pc->AddComponent<TargetCenterMoveInput>();
  pc->AddComponent<VJoyStickMoveInput>();
  // After the inputs, so that its wake-up finds and enables one.
  pc->AddComponent<PCController>();
  hub->AddComponent<CharController>();
}

void BuildGimmickCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  engine.CreateGameObjectIn(scene, "App")->AddComponent<GameStageConfig>();
  GameObject* world = engine.CreateGameObjectIn(scene, "World");
  MapController::BuildMapRoot(engine, &world->transform());

  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.08f, 0.09f, 0.12f, 1.0f};
  cam->transform().SetPosition(kCameraOffset);
  cam->transform().LookAt({0.0f, 0.0f, 0.0f});

  AddStageBackdrop(engine, scene);
  BuildCharacters(engine, scene);
  engine.CreateGameObjectIn(scene, "GimmickCheck")->AddComponent<GimmickCheck>();
}

}  // namespace

void RegisterGimmickCheckScene() { SceneManager::RegisterBuilder("GimmickCheck", BuildGimmickCheck); }

}  // namespace heist
