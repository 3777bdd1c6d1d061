// "GimmickCheck": one stage's maze (the stage id comes from --stage,
// "XX03" by default, the stage with the most trap kinds) with everything of
// its layout (gimmicks, guards, keys and treasures) and the player at the
// map's start, under a camera that shows the whole maze from above. The
// player walks by the keys or a drag; buttons, doors opening, the goal,
// takes, guards' deaths and what ends the run are logged.
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/app/GameStageConfig.h"
#include "game/app/KUpdater.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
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
    LoadStageResources(engine());
    Camera* camera = engine().FindComponent<Camera>("Main Camera");
    RelativePosMoveInput::cnv_camera = camera;
    stage_ = std::make_unique<DevelopStage>(engine(), "GimmickCheck");
    if (!stage_->Build(stage_id, transform())) return;
    if (camera) {
      glm::vec3 c = stage_->camera_center();
      camera->fov = kCameraFov;
      camera->transform()->SetPosition(c + kCameraOffset);
      camera->transform()->LookAt(c);
    }
    glm::vec3 s = stage_->start();
    Log::Info("GimmickCheck: stage {} ready, {} gimmicks, {} guards, player at {}, {}", stage_id,
              stage_->gimmicks() ? stage_->gimmicks()->gimmick_list.size() : 0,
              stage_->guards() ? stage_->guards()->GetTotalCount() : 0, s.x, s.z);
  }

  void OnDestroy() override {
    if (stage_ && stage_->player() && stage_->player()->character.model) {
      glm::vec3 p = stage_->player()->character.model->transform().position();
      Log::Info("GimmickCheck: player final position {}, {}", p.x, p.z);
    }
    stage_.reset();
    BasicCharacter::share_data = BasicCharacterShareData{};
    RelativePosMoveInput::cnv_camera = nullptr;
    NpcAI::b_dbg_shearch_off = false;
  }

 protected:
  void UpdateOne() override {
    if (stage_) stage_->Step();
  }

 private:
  std::unique_ptr<DevelopStage> stage_;
};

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
  CharController::BuildHub(engine, *engine.CreateGameObjectIn(scene, "CharController"));
  engine.CreateGameObjectIn(scene, "GimmickCheck")->AddComponent<GimmickCheck>();
}

}  // namespace

void RegisterGimmickCheckScene() { SceneManager::RegisterBuilder("GimmickCheck", BuildGimmickCheck); }

}  // namespace heist
