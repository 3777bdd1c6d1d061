// "MapCheck": builds one stage's maze (the stage id comes from --stage,
// "001" by default) under a top-down camera, and marks the placement nodes
// of its layout, so a person can look at a maze and its layout together.
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/app/GameStageConfig.h"
#include "game/app/ResourceManager.h"
#include "game/app/StageInfo.h"
#include "game/app/StartUpResources.h"
#include "game/develop/DevelopScenes.h"
#include "game/develop/DevelopViewParts.h"
#include "game/develop/MapCheckLegend.h"
#include "game/develop/MapCheckPainter.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace heist {
namespace {

// Vertical field of view in degrees. PlaceCamera works out its height from this value and sets the
// same value on the camera, so the two cannot drift apart.
constexpr float kCameraFov = 30.0f;


class MapCheckScene : public ComponentOf<MapCheckScene> {
 public:
  static constexpr const char* kTypeName = "MapCheckScene";

  // Preload comes first because CreateMap needs the map data and parts. The layout is requested
  // even when the maze could not be built, so markers can still appear on an empty ground.
  void Start() override {
    stage_id_ = engine().application().launchOption("stage");
    if (stage_id_.empty()) stage_id_ = "001";
    Preload();
    BuildMaze();
    if (auto* info = engine().FindComponent<StageInfo>("StageInfo")) info->LoadInfo(stage_id_);
  }

  void Update() override {
    auto* info = engine().FindComponent<StageInfo>("StageInfo");
    // Set before marking, so the markers are made on one frame only. Until the state is READY,
    // this simply tries again on the next frame.
    if (marked_ || !info || info->State() != StageInfo::STATE::READY) return;
    marked_ = true;
    MarkLayout(*info);
  }

 private:
  void Preload() {
    auto* manager = engine().FindComponent<ResourceManager>("SystemCore");
    if (!manager) return;
    // Loaded at once so the stage stands on the first frame.
    StartUpResources::LoadNow(engine(), *manager, {"mapdata", "mapparts_0001"});
  }

  void BuildMaze() {
    auto* config = engine().FindComponent<GameStageConfig>("App");
    auto* map = engine().FindComponent<MapController>("MapController");
    if (!config || !map) return;
    config->stage_id = stage_id_;
    // Emptied before CreateMap, so the collider count logged below holds nothing left from an
    // earlier build.
    config->wall_collision->data_list.clear();
    map->Setup(config);
    if (!map->CreateMap(stage_id_)) {
      Log::Error("MapCheck: stage {} could not be built", stage_id_);
      return;
    }
    auto* data = map->GetComponent<MapDataManager>();
    const auto& floor = *data->current_floor_data;
    Log::Info("MapCheck: stage {} built: {} x {} cells, {} wall pieces, {} colliders", stage_id_, floor.w, floor.h,
              map->transform()->Find("MapWall")->childCount(), config->wall_collision->data_list.size());
    PlaceCamera(data->CenterPos(), floor.w, floor.h);
  }

  // Straight down, high enough that the whole grid fits a portrait screen
  // below the legend strip; the view's centre moves up (+z is the screen's
  // top) by half the strip so the grid sits centred under it.
  void PlaceCamera(const glm::vec3& center, int w, int h) {
    auto* cam = engine().FindComponent<Camera>("Main Camera");
    if (!cam) return;
    const Input& in = engine().input();
    float aspect = in.screenHeight > 0 ? static_cast<float>(in.screenWidth) / in.screenHeight : 9.0f / 16.0f;
    float half = std::tan(glm::radians(kCameraFov * 0.5f));
    const float band = MapCheckLegend::kHeight / MapCheckLegend::kReferenceHeight;
    float height = std::max((h * 0.5f + 1.0f) / (half * (1.0f - band)), (w * 0.5f + 1.0f) / (half * aspect));
    const glm::vec3 look = center + glm::vec3(0.0f, 0.0f, band * half * height);
    cam->fov = kCameraFov;
    Transform* t = cam->transform();
    t->SetPosition(look + glm::vec3(0.0f, height, 0.0f));
    t->LookAt(look, glm::vec3(0.0f, 0.0f, 1.0f));
  }

  void MarkLayout(StageInfo& info) {
    auto* config = engine().FindComponent<GameStageConfig>("App");
    MapCheckPainter painter(engine(), transform(), config ? config->wall_collision.get() : nullptr);
    std::map<std::string, int> groups;
    int markers = 0;
    int guards = 0;
    info.NodeCheck([&](Transform* node, const std::string& name, const std::string& parent) {
      // The camera centre is one thing wherever a layout puts it: as a group
      // of its own or inside another group.
      if (name == "CameraCenter") {
        groups[name] += 1;
        painter.CameraCenter(node->position());
        ++markers;
        return;
      }
      if (parent.empty()) return;
      groups[parent] += 1;
      // The start is drawn but, placing nothing in play, not counted.
      if (parent == "Start") painter.Start(node->position());
      if (parent == "Start" || parent == "Key") return;
      Mark(painter, node, parent, guards);
      ++markers;
    });
    std::string summary;
    for (const auto& [group, count] : groups) summary += fmt::format(" {} {}", group, count);
    if (info.layout_missing) summary = " missing";
    Log::Info("MapCheck: layout of {}:{}; {} markers", stage_id_, summary, markers);
  }

  static void Mark(MapCheckPainter& painter, Transform* node, const std::string& group, int& guards) {
    if (group == "Npc") {
      painter.Guard(node, guards++);
    } else if (group == "Treasure") {
      painter.Treasure(node->position());
    } else {
      painter.Gimmick(node, group);
    }
  }

  std::string stage_id_;
  bool marked_ = false;
};

void BuildMapCheck(Engine& engine, Scene& scene) {
  AddDeveloperCore(engine, scene);

  engine.CreateGameObjectIn(scene, "App")->AddComponent<GameStageConfig>();
  engine.CreateGameObjectIn(scene, "StageInfo")->AddComponent<StageInfo>();
  GameObject* world = engine.CreateGameObjectIn(scene, "World");
  MapController::BuildMapRoot(engine, &world->transform());

  GameObject* cam = engine.CreateGameObjectIn(scene, "Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->clear_color = {0.08f, 0.09f, 0.12f, 1.0f};
  cam->transform().SetPosition({0.0f, 40.0f, 0.0f});
  cam->transform().LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

  AddStageBackdrop(engine, scene);

  GameObject* check = engine.CreateGameObjectIn(scene, "MapCheck");
  check->AddComponent<MapCheckScene>();
  MapCheckLegend::Build(engine, &check->transform());
}

}  // namespace

void RegisterMapCheckScene() { SceneManager::RegisterBuilder("MapCheck", BuildMapCheck); }
}  // namespace heist
