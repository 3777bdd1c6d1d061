#pragma once
// A "SystemCore" with an empty resource table, a stage configuration with
// its wall collision and a "MapGimmick" placer set up with it, plus small
// trap templates built in code: tests say which templates the table holds.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFields.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/gimmick/Gimmick.h"
#include "game/map/MapGimmick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace heist {

class GimmickFixture : public ::testing::Test {
 protected:
  using TYPE = MapGimmick::GIMMICK_TYPE;

  GimmickFixture() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    config = engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    config->stage_id = "T01";
    placer = engine.CreateGameObject("MapGimmick")->AddComponent<MapGimmick>();
    placer->Setup(config, [this](TYPE t) { reported.push_back(t); });
    layout = engine.CreateGameObject("Layout");
    Gimmick::CallbackPlayProgramEffect = [this](const std::string& name) { effects.push_back(name); };
  }
  ~GimmickFixture() override {
    Gimmick::CallbackPlayProgramEffect = [](const std::string&) {};
    Gimmick::share_data.reset();
  }

  // A template whose root carries one unit box model as its child "model".
  GameObject* PutTemplate(const std::string& key, const std::string& group) {
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = engine.CreateDetached(key);
    GameObject* root = asset->root.get();
    engine.CreateGameObject("model", &root->transform());
    manager->RemoveResource(key, group);
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = asset;
    r->state = RESOURCE::STATE::SUCCESS;
    return root;
  }
  // A part with a collider on its child "leaf" (1 x 1 x 1 at height 0.5)
  // and an animator on the root.
  GameObject* PutColliderTemplate(const std::string& key, const std::string& group) {
    GameObject* root = PutTemplate(key, group);
    GameObject* leaf = engine.CreateGameObject("leaf", &root->transform());
    leaf->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    leaf->AddComponent<BoxCollider>();
    root->AddComponent<Animator>();
    return root;
  }
  // Every template the placer asks for, each a plain model.
  void PutAllTemplates() {
    const std::pair<const char*, const char*> all[] = {
        {"hole_01_btn_b", "trigger"}, {"hole_01", "gimmick"},     {"heavy_01_btn", "gimmick"},
        {"heavy_01_marker", "gimmick"}, {"heavy_01", "gimmick"},  {"spike_01", "gimmick"},
        {"Laser_1", "gimmick"},       {"Laser_3", "gimmick"},     {"Laser_5", "gimmick"},
        {"turret_01_btn", "gimmick"}, {"turret_01", "gimmick"},   {"bullet", "gimmick"},
        {"movingfloor_01", "gimmick"}, {"panel_01", "trigger"},   {"push_01_btn_b", "trigger"}};
    for (auto [key, group] : all) PutTemplate(key, group);
    PutColliderTemplate("door_01", "gimmick");
    PutColliderTemplate("push_02", "gimmick");
  }

  // A layout node under "Layout" at `pos` with "trigger"/"target" children.
  Transform* Node(const std::string& name, glm::vec3 pos, const std::vector<glm::vec3>& triggers = {},
                  const std::vector<glm::vec3>& targets = {}) {
    GameObject* n = engine.CreateGameObject(name, &layout->transform());
    n->transform().SetPosition(pos);
    for (glm::vec3 p : triggers) engine.CreateGameObject("trigger", &n->transform())->transform().SetPosition(p);
    for (glm::vec3 p : targets) engine.CreateGameObject("target", &n->transform())->transform().SetPosition(p);
    return &n->transform();
  }

  // The controller used by collider templates: "open" or "start" lifts
  // "leaf" 5 units within 0.1 s.
  static std::shared_ptr<const AnimatorController> LiftController() {
    const char* text = R"({
      "parameters": [{"name": "open", "type": "bool"}, {"name": "start", "type": "bool"}],
      "clips": [{"name": "lift", "length": 0.1, "curves": [{"path": "leaf", "property": "position",
                 "keys": [{"time": 0, "value": [0, 0.5, 0]}, {"time": 0.1, "value": [0, 5.5, 0]}]}]}],
      "states": [{"name": "shut"}, {"name": "up", "clip": "lift"}],
      "default": "shut",
      "transitions": [{"from": "shut", "to": "up", "conditions": [{"param": "open", "equals": true}]},
                      {"from": "shut", "to": "up", "conditions": [{"param": "start", "equals": true}]}]
    })";
    std::string error;
    auto c = AnimatorController::Parse(Json::parse(text), "lift", error);
    EXPECT_TRUE(c) << error;
    return c;
  }
  void GiveLiftControllers() {
    for (Animator* a : placer->gameObject()->GetComponentsInChildren<Animator>(true)) a->SetController(LiftController());
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  int PlacedCount() const { return placer->transform()->childCount(); }
  WallCollision& Collision() const { return *config->wall_collision; }

  Engine engine;
  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  MapGimmick* placer = nullptr;
  GameObject* layout = nullptr;
  std::vector<TYPE> reported;
  std::vector<std::string> effects;
};

}  // namespace heist
