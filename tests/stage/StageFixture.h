#pragma once
// One stage as the application sets it up: "App" with the stage
// controller, its configuration, the remote settings and the sound manager
// (over a recording audio backend), "SystemCore" with the packaged maze,
// player and guard templates plus small item and door templates built in
// code, the map root, "StageInfo", the player and guard controllers and
// "CharController". The layout is built in code under "StageInfo" (the
// stage is not loaded), so each test names exactly what it places. The
// front screen is added only by the tests that read it.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/GameStage.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/app/SettingData.h"
#include "game/app/StageInfo.h"
#include "game/app/StartUpResources.h"
#include "game/chara/BasicCharacter.h"
#include "game/chara/CharController.h"
#include "game/chara/MoveInput.h"
#include "game/chara/NPCController.h"
#include "game/chara/NpcAI.h"
#include "game/chara/NpcLogic.h"
#include "game/chara/PCController.h"
#include "game/gimmick/Gimmick.h"
#include "game/map/MapController.h"
#include "game/map/MapGimmick.h"
#include "game/map/MapObject.h"
#include "game/sound/SoundBGM.h"
#include "game/sound/SoundFootSE.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSE.h"
#include "game/ui/FrontScreen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

// A trap that answers `reaction` for anything inside its one target area
// (a 2 x 2 square around `area`), so a test puts a guard into exactly the
// traps it wants.
class FakeTrap : public Gimmick {
 public:
  FakeTrap(REACTION r, GameObject* area, bool enemy_only) : reaction_(r), enemy_only_(enemy_only) {
    target_list.push_back(area);
  }
  bool IsEnemyOnly() const override { return enemy_only_; }
  REACTION OnTarget(GameObject*) override { return reaction_; }

 private:
  REACTION reaction_;
  bool enemy_only_;
};

class StageFixture : public ::testing::Test {
 protected:
  using OBJ_TYPE = MapObject::OBJ_TYPE;
  using TYPE = MapGimmick::GIMMICK_TYPE;
  using STATE = MapItem::STATE;

  StageFixture() {
    ResetShared();
    // The stage records progress (last played, last cleared) in files: each
    // test keeps its own.
    data_dir =
        std::filesystem::temp_directory_path() / ("heist_stage_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data_dir);
    std::filesystem::create_directories(data_dir);
    engine.application().SetPersistentDataPath(data_dir.string());
    engine.input().SetScreen(1080, 1920);
    engine.scenes().CreateScene("Stage");
    audio = std::make_shared<NullAudioBackend>([this] { return engine.time().unscaledTime; });
    engine.SetService<AudioBackend>(audio);
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    LoadPackaged();
    for (const char* key : {"tr_01", "tr_02", "tr_03", "tr_04"}) PutTemplate(key, MapObject::kTreasureGroup, false);
    PutTemplate(MapObject::kKeyName, MapObject::kKeyGroup, false);
    PutTemplate("door_01", "gimmick", true);

    GameObject* app = engine.CreateGameObject("App");
    config = app->AddComponent<GameStageConfig>();
    settings = app->AddComponent<SettingData>();
    sound = app->AddComponent<SoundManager>();
    app->AddComponent<SoundBGM>();
    auto* se = app->AddComponent<SoundSE>();
    for (const char* name : {"scream", "dead_mofu", "stage_clear", "gimmick_button", "gimmick_press", "item_get",
                             "warning", "biribiri", "waw"})
      se->se_list.push_back(SeInfo{name, 0.5f, AudioClip::Tone(name, 440.0f, 0.2f, 0.5f, 8000), name});
    auto* foot = app->AddComponent<SoundFootSE>();
    for (const char* name : {"foot_01", "foot_02", "foot_03"})
      foot->se_list.push_back(SeInfo{name, 0.3f, AudioClip::Tone(name, 440.0f, 0.2f, 0.5f, 8000), name});
    stage = app->AddComponent<GameStage>();

    info = engine.CreateGameObject("StageInfo")->AddComponent<StageInfo>();
    map = MapController::BuildMapRoot(engine)->GetComponent<MapController>();
    // The hub finds the two controllers among its children.
    GameObject& hub = *CharController::BuildHub(engine, *engine.CreateGameObject("CharController"))->gameObject();
    pc = hub.GetComponentInChildren<PCController>();
    npc = hub.GetComponentInChildren<NPCController>();
    Frame();  // every component starts; the stage installs its callbacks
    config->stage_id = "001";
    config->stage_load = false;
    layout = engine.CreateGameObject("stageinfo_T", info->transform());
  }
  ~StageFixture() override {
    ResetShared();
    NpcAI::b_dbg_shearch_off = false;
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
  }

  static void ResetShared() {
    BasicCharacter::share_data = BasicCharacterShareData{};
    MoveInput::isPause = false;
    // Guards that never look keep the player uncaught, so only the traps a
    // test places decide the stage.
    NpcAI::b_dbg_shearch_off = true;
    NpcLogic::enemy_speed = 1.0f;
    Gimmick::share_data.reset();
  }

  // The maze, the characters and their marks from the start-up list, loaded
  // at once; the traps are small templates of the tests' own (PutTemplate).
  void LoadPackaged() {
    const std::initializer_list<std::string_view> groups = {"mapdata", "mapparts_0001", "char", "npc", "eff"};
    StartUpResources::LoadNow(engine, *manager, groups);
    for (const StartUpResources::Entry& e : StartUpResources::List()) {
      if (std::find(groups.begin(), groups.end(), std::string_view(e.group)) == groups.end()) continue;
      RESOURCE* r = manager->GetResource(e.access_key, e.group);
      EXPECT_TRUE(r && r->asset) << e.path;
    }
  }

  // A template named after its key; with a collider, it has a wall piece
  // (a door's leaf) that the placer registers with the wall collision.
  void PutTemplate(const std::string& key, const std::string& group, bool collider) {
    auto asset = std::make_shared<TemplateAsset>();
    asset->root = engine.CreateDetached(key);
    if (collider) engine.CreateGameObject("leaf", &asset->root->transform())->AddComponent<BoxCollider>();
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = asset;
    r->state = RESOURCE::STATE::SUCCESS;
  }

  // A group node of the layout and a placement node in it.
  Transform* Group(const std::string& name) {
    for (int i = 0; i < layout->transform().childCount(); ++i)
      if (layout->transform().GetChild(i)->gameObject().name() == name) return layout->transform().GetChild(i);
    return &engine.CreateGameObject(name, &layout->transform())->transform();
  }
  Transform* Place(const std::string& group, const std::string& name, glm::vec3 pos) {
    return Child(Group(group), name, pos);
  }
  Transform* Child(Transform* parent, const std::string& name, glm::vec3 pos) {
    GameObject* n = engine.CreateGameObject(name, parent);
    n->transform().SetPosition(pos);
    return &n->transform();
  }

  // The application's stage start: set-up, layout, start of play; the
  // guards take their first step so they are in play.
  void Begin() {
    stage->InitStageStart();
    ASSERT_TRUE(stage->IsReady());
    stage->InitStageEnd();
    stage->SetStartState();
    npc->UpdateOne();
  }

  // A trap put straight into the gimmick manager.
  GameObject* AddTrap(Gimmick::REACTION r, glm::vec3 at, bool enemy_only = true) {
    GameObject* area = engine.CreateGameObject("trap_area");
    area->transform().SetPosition(at);
    gimmicks()->gimmick_list.push_back(std::make_unique<FakeTrap>(r, area, enemy_only));
    return area;
  }

  FrontScreen* AddFrontScreen() {
    AssetPtr asset = AssetLoader::Of(engine).LoadNow("ui/FrontScreen");
    const TemplateAsset* t = asset ? asset->As<TemplateAsset>() : nullptr;
    EXPECT_TRUE(t && t->gameObject());
    if (!t || !t->gameObject()) return nullptr;
    GameObject* obj = engine.Instantiate(*t->gameObject());
    obj->SetName("FrontScreen");
    auto* front = obj->GetComponent<FrontScreen>();
    Frame();
    front->SetViewStage(true);
    front->HideAllScreen();
    return front;
  }

  void Frame() { engine.Frame(1.0f / 60.0f); }
  MapGimmick* gimmicks() { return engine.FindComponent<MapGimmick>("MapGimmick"); }
  MapObject* objects() { return engine.FindComponent<MapObject>("MapObject"); }
  NpcAI* Guard(int id) { return npc->npcList.at(id); }
  glm::vec3 GuardPos(int id) { return Guard(id)->character.model->transform().position(); }
  STATE Treasure(int n) { return objects()->map_items[OBJ_TYPE::TREASURE].at(n).state; }
  size_t Plays(const std::string& clip) const {
    size_t n = 0;
    for (const AudioCall& c : audio->calls())
      if (c.op == AudioCall::Op::Play && c.clip == clip) ++n;
    return n;
  }

  std::filesystem::path data_dir;
  Engine engine;
  std::shared_ptr<NullAudioBackend> audio;
  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  SettingData* settings = nullptr;
  SoundManager* sound = nullptr;
  GameStage* stage = nullptr;
  StageInfo* info = nullptr;
  MapController* map = nullptr;
  PCController* pc = nullptr;
  NPCController* npc = nullptr;
  GameObject* layout = nullptr;
};

}  // namespace heist
