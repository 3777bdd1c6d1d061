// "PlayCheck": one stage (the stage id comes from --stage, "001" by
// default) played as in the game: the maze, the player at the map's start,
// the guards patrolling, looking and chasing, the items and the traps,
// refereed by the developer stage, which logs takes, deaths, catches and
// hits. The play camera follows the player; B switches to the bird's-eye
// camera and back. A person steers with a drag, the keys or the joystick.
// When the scene ends it logs the player's final position, which scripted
// runs compare.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameStageConfig.h"
#include "game/app/KUpdater.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopStage.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapController.h"

#include <algorithm>
#include <memory>

namespace heist {
namespace {

// The play camera's field of view: at its offsets (above and behind the
// player) it shows about seven cells either side on a portrait screen.
constexpr float kPlayZoom = TopViewCamera::ZoomFar;
// The bird's-eye camera sees a wider field than the play camera follows.
constexpr float kBirdFov = 45.0f;

class PlayCheck : public ComponentOf<PlayCheck, KUpdater> {
 public:
  static constexpr const char* kTypeName = "PlayCheck";

  void Start() override {
    std::string stage_id = engine().application().launchOption("stage");
    if (stage_id.empty()) stage_id = "001";
    LoadStageResources(engine());
    camera_ = engine().FindComponent<Camera>("Main Camera");
    top_ = engine().FindComponent<TopViewCamera>("Main Camera");
    bird_ = engine().FindComponent<BirdViewCamera>("Main Camera");
    RelativePosMoveInput::cnv_camera = camera_;
    stage_ = std::make_unique<DevelopStage>(engine(), "PlayCheck");
    if (!stage_->Build(stage_id, transform()) || !stage_->player()) return;
    AimCameras();
    BindInputSwitch();
    glm::vec3 s = stage_->start();
    Log::Info("PlayCheck: stage {} ready, player at {}, {}", stage_id, s.x, s.z);
  }

  void OnDestroy() override {
    if (stage_ && stage_->player() && stage_->player()->character.model) {
      glm::vec3 p = stage_->player()->character.model->transform().position();
      Log::Info("PlayCheck: player final position {}, {}", p.x, p.z);
    }
    // The cameras must not follow a destroyed model.
    if (top_) top_->SetTarget(nullptr);
    if (bird_) bird_->SetTarget(nullptr);
    stage_.reset();
    BasicCharacter::share_data = BasicCharacterShareData{};
    RelativePosMoveInput::cnv_camera = nullptr;
    NpcAI::b_dbg_shearch_off = false;
  }

 protected:
  void UpdateOne() override {
    if (!stage_) return;
    // A held key is one press even when a frame runs several steps.
    const bool b = engine().input().GetKey(KeyCode::B);
    if (b && !b_seen_) SwitchCamera();
    b_seen_ = b;
    stage_->Step();
  }

 private:
  void AimCameras() {
    Transform* model = stage_->player()->character.model ? &stage_->player()->character.model->transform() : nullptr;
    if (top_) {
      top_->SetTarget(model);
      top_->SetAreaSize(TopViewCamera::AreaWidth, TopViewCamera::AreaHeight);
      top_->StartZoom(kPlayZoom, kPlayZoom, 0);
      top_->ResetPos(stage_->start());
    }
    if (bird_) {
      bird_->SetTarget(model);
      bird_->SetEnabled(false);
    }
  }

  // One of the two places the camera at a time.
  void SwitchCamera() {
    if (!top_ || !bird_) return;
    bird_view_ = !bird_view_;
    top_->SetEnabled(!bird_view_);
    bird_->SetEnabled(bird_view_);
    if (bird_view_ && camera_) camera_->fov = kBirdFov;
    if (bird_view_) bird_->UpdateMove();
    Log::Info("PlayCheck: camera {}", bird_view_ ? "bird" : "top");
  }

  // The button at the top cycles the three inputs and names the new one.
  void BindInputSwitch() {
    Transform* button = engine().Find("InputSwitch") ? &engine().Find("InputSwitch")->transform() : nullptr;
    if (!button) return;
    Text* label = button->gameObject().GetComponentInChildren<Text>();
    PCController* pc = stage_->player();
    if (auto* b = button->gameObject().GetComponent<Button>()) b->AddListener([pc, label] { pc->ChangeInput(label); });
  }

  std::unique_ptr<DevelopStage> stage_;
  Camera* camera_ = nullptr;
  TopViewCamera* top_ = nullptr;
  BirdViewCamera* bird_ = nullptr;
  bool bird_view_ = false;
  bool b_seen_ = false;
};

RectTransform* UiBox(Engine& engine, Transform* parent, const char* name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 position, glm::vec4 color) {
  GameObject* go = engine.CreateGameObject(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = anchor;
  rt->anchorMax = anchor;
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(position);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  img->cornerRadius = std::min(size.x, size.y) * 0.5f;
  return rt;
}

// The joystick art (base with its knob) is a packaged template; its base
// is hidden until the joystick is the chosen input, which the button at the
// top picks.
void BuildUi(Engine& engine, Scene& scene, VJoyStickMoveInput& stick) {
  GameObject* canvas = engine.CreateGameObjectIn(scene, "Canvas");
  canvas->AddComponent<Canvas>();
  AssetPtr art = AssetLoader::Of(engine).LoadNow("ui/VJoyStick");
  const TemplateAsset* t = art ? art->As<TemplateAsset>() : nullptr;
  if (t && t->gameObject()) {
    GameObject* joystick = engine.Instantiate(*t->gameObject(), &canvas->transform());
    stick.joystick_bottom = joystick->FindComponent<RectTransform>("base");
    stick.joystick_top = joystick->FindComponent<RectTransform>("base/knob");
  }
  if (!stick.joystick_bottom || !stick.joystick_top)
    Log::Error("PlayCheck: \"ui/VJoyStick\" gives no joystick base and knob; the joystick is off");
  else
    stick.joystick_bottom->gameObject()->SetActive(false);

  RectTransform* sw = UiBox(engine, &canvas->transform(), "InputSwitch", {0.5f, 1.0f}, {640, 120}, {0, -200},
                            {0.1f, 0.1f, 0.1f, 0.6f});
  sw->gameObject()->AddComponent<Button>();
  GameObject* label = engine.CreateGameObject("Label", sw->transform());
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* text = label->AddComponent<Text>();
  text->text = "入力切替：相対位置";
  text->fontSize = 44;
  text->color = {1, 1, 1, 1};
  text->raycastTarget = false;
}

void BuildPlayCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);
  engine.CreateGameObjectIn(scene, "App")->AddComponent<GameStageConfig>();
  GameObject* world = engine.CreateGameObjectIn(scene, "World");
  MapController::BuildMapRoot(engine, &world->transform());

  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  cam->AddComponent<Camera>()->clear_color = {0.08f, 0.09f, 0.12f, 1.0f};
  cam->AddComponent<TopViewCamera>();
  cam->AddComponent<BirdViewCamera>();

  AddStageBackdrop(engine, scene);

  CharController* hub = CharController::BuildHub(engine, *engine.CreateGameObjectIn(scene, "CharController"));
  BuildUi(engine, scene, *hub->gameObject()->GetComponentInChildren<VJoyStickMoveInput>(true));
  engine.CreateGameObjectIn(scene, "PlayCheck")->AddComponent<PlayCheck>();
}
}  // namespace

void RegisterPlayCheckScene() { SceneManager::RegisterBuilder("PlayCheck", BuildPlayCheck); }

}  // namespace heist
