// "PlayCheck": one stage's maze (the stage id comes from --stage, "001" by
// default) with the player at the map's start under a camera above and
// behind it, so a person can steer the player with a drag, the keys or the
// joystick and watch it walk, turn, stop at walls and dance when idle.
// The stage's guards patrol, look and chase; a guard that reaches the
// player ends the run (one line names the guard and the step) and the
// characters stop. Items and traps are left out. When the scene ends it
// logs the player's final position, which scripted runs compare.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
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
#include "game/app/NodeChecker.h"
#include "game/app/KUpdater.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/chara/RelativePosMoveInput.h"
#include "game/chara/TargetCenterMoveInput.h"
#include "game/chara/VJoyStickMoveInput.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <algorithm>

namespace heist {
namespace {

// The play camera's place relative to the player and its field of view
// once a stage is under way.
const glm::vec3 kCameraOffset{0.0f, 18.0f, -25.0f};
constexpr float kCameraFov = 40.0f;

class PlayCheck : public ComponentOf<PlayCheck, KUpdater> {
 public:
  static constexpr const char* kTypeName = "PlayCheck";

  void Start() override {
    stage_id_ = engine().application().launchOption("stage");
    if (stage_id_.empty()) stage_id_ = "001";
    Preload();
    auto* hub = engine().FindComponent<CharController>("CharController");
    pc_ = hub ? hub->pc_controller : nullptr;
    npc_ = hub ? hub->npc_controller : nullptr;
    camera_ = engine().FindComponent<Camera>("Main Camera");
    RelativePosMoveInput::cnv_camera = camera_;
    glm::vec3 start{0.0f};
    if (!BuildMaze(start) || !hub || !pc_) return;
    hub->SetupPlayerCharacter(start);
    PlaceGuards();
    pc_->SetVisibleExMark(false);
    pc_->character.b_update = true;
    hub->SetStartState();
    BindInputSwitch();
    Log::Info("PlayCheck: stage {} ready, player at {}, {}", stage_id_, start.x, start.z);
  }

  void OnDestroy() override {
    if (pc_ && pc_->character.model) {
      glm::vec3 p = pc_->character.model->transform().position();
      Log::Info("PlayCheck: player final position {}, {}", p.x, p.z);
    }
    BasicCharacter::share_data = BasicCharacterShareData{};
    RelativePosMoveInput::cnv_camera = nullptr;
    NpcAI::b_dbg_shearch_off = false;
    NpcLogic::enemy_speed = 1.0f;
  }

 protected:
  void UpdateOne() override {
    BasicCharacter::share_data.isPause = false;
    MoveInput::isPause = false;
    if (caught_) return;
    step_ += 1;
    if (pc_) pc_->UpdateOne();
    if (!npc_) return;
    // The game's order: the player, every guard, then the referee's check.
    npc_->UpdateOne();
    if (!pc_ || !pc_->character.model) return;
    const glm::vec3 p = pc_->character.model->transform().position();
    if (!npc_->NpcChase(p)) return;
    caught_ = true;
    Log::Info("PlayCheck: caught by guard {} at step {}", npc_->FirstInReach(p), step_);
    npc_->SearchMarkOff();
    npc_->LookCamera(true);
  }

  void LateUpdateLast() override {
    if (!camera_ || !pc_ || !pc_->character.model) return;
    glm::vec3 p = pc_->character.model->transform().position();
    glm::vec3 anchor{p.x, 0.0f, p.z};
    camera_->fov = kCameraFov;
    camera_->transform()->SetPosition(anchor + kCameraOffset);
    camera_->transform()->LookAt(anchor);
  }

 private:
  // The button at the top cycles the three inputs and names the new one.
  void BindInputSwitch() {
    Transform* button = engine().Find("InputSwitch") ? &engine().Find("InputSwitch")->transform() : nullptr;
    if (!button) return;
    Text* label = button->gameObject().GetComponentInChildren<Text>();
    PCController* pc = pc_;
    if (auto* b = button->gameObject().GetComponent<Button>()) b->AddListener([pc, label] { pc->ChangeInput(label); });
  }

  // Every child of the layout's "Npc" group is a guard node. The layout
  // stays in the scene, inactive, because the guards keep reading their
  // nodes.
  void PlaceGuards() {
    auto* config = engine().FindComponent<GameStageConfig>("App");
    if (!npc_ || !config) return;
    NpcLogic::enemy_speed = config->enemy_speed;
    npc_->Setup(config);
    const std::string path = "stageinfo/" + stage_id_;
    AssetPtr asset = AssetLoader::Of(engine()).LoadNow(path);
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    if (!t || !t->gameObject()) {
      Log::Error("PlayCheck: \"{}\" gives no stage layout; no guards are placed", path);
      return;
    }
    GameObject* layout = engine().Instantiate(*t->gameObject(), transform());
    layout->SetActive(false);
    Transform* group = NodeChecker::FindByName(&layout->transform(), 1, "Npc");
    if (!group) return;
    NodeChecker::run_children(group, [this](Transform* node) {
      npc_->AddNPC(node, NPCController::NPC_TYPE_ID::NPC_0001, nullptr);
      return true;
    });
  }

  void Preload() {
    auto* manager = engine().FindComponent<ResourceManager>("SystemCore");
    if (!manager) return;
    // Loaded at once so the stage stands on the first frame.
    StartUpResources::LoadNow(engine(), *manager, {"mapdata", "mapparts_0001", "char", "npc", "eff"});
  }

  bool BuildMaze(glm::vec3& start) {
    auto* config = engine().FindComponent<GameStageConfig>("App");
    auto* map = engine().FindComponent<MapController>("MapController");
    if (!config || !map) return false;
    config->stage_id = stage_id_;
    config->check_wall_line = GameStageConfig::WALL_MODE::NEW2;
    config->wall_collision->data_list.clear();
    map->Setup(config);
    if (!map->CreateMap(stage_id_)) {
      Log::Error("PlayCheck: stage {} could not be built", stage_id_);
      return false;
    }
    BasicCharacter::share_data.wallCollision = config->wall_collision.get();
    start = map->GetComponent<MapDataManager>()->StartPos();
    return true;
  }

  std::string stage_id_;
  PCController* pc_ = nullptr;
  NPCController* npc_ = nullptr;
  Camera* camera_ = nullptr;
  int step_ = 0;
  bool caught_ = false;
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

void BuildCharacters(Engine& engine, Scene& scene) {
  GameObject* hub = engine.CreateGameObjectIn(scene, "CharController");
  GameObject* pc = engine.CreateGameObject("PCController", &hub->transform());
  pc->AddComponent<RelativePosMoveInput>();
  pc->AddComponent<TargetCenterMoveInput>();
  BuildUi(engine, scene, *pc->AddComponent<VJoyStickMoveInput>());
  // After the inputs, so that its wake-up finds and enables one.
  pc->AddComponent<PCController>();
  engine.CreateGameObject("NPCController", &hub->transform())->AddComponent<NPCController>();
  hub->AddComponent<CharController>();
}

void BuildPlayCheck(Engine& engine, Scene& scene) {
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
  engine.CreateGameObjectIn(scene, "PlayCheck")->AddComponent<PlayCheck>();
}
}  // namespace

void RegisterPlayCheckScene() { SceneManager::RegisterBuilder("PlayCheck", BuildPlayCheck); }

}  // namespace heist
