/*
 * Builds a maze that tests can query, without running a stage. The constructor fills the resource
 * table first, then makes the configuration and the map root and joins them. A test calls
 * CreateMap on map, asks about walls through Collision(), and calls TearDownStage before building
 * another stage.
 */
#pragma once
// A map root with its five children, a stage configuration and a
// "SystemCore" whose resource table holds the packaged map data and wall
// pieces, as the start-up leaves them.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "game/app/GameStageConfig.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceManager.h"
#include "game/map/MapController.h"
#include "game/map/MapDataManager.h"

#include <gtest/gtest.h>

#include <string>

namespace heist {

class MazeFixture : public ::testing::Test {
 protected:
  MazeFixture() {
    GameObject* core = engine.CreateGameObject("SystemCore");
    core->AddComponent<GlobalObject>();
    manager = core->AddComponent<ResourceManager>();
    const std::pair<const char*, const char*> parts[] = {
        {"mapparts/ground_01", "g0001"}, {"mapparts/wall_00", "w0000"}, {"mapparts/wall_01", "w0001"},
        {"mapparts/wall_02", "w0002"},   {"mapparts/wall_03", "w0003"}, {"mapparts/wall_04", "w0004"}};
    Put("0001", "mapdata", AssetLoader::Of(engine).LoadNow("mapdata/0001"));
    // Pieces are loaded by path but stored under the short key: mapparts/wall_02 goes in as w0002
    // of group mapparts_0001.
    for (auto [path, key] : parts) Put(key, "mapparts_0001", AssetLoader::Of(engine).LoadNow(path));
    config = engine.CreateGameObject("App")->AddComponent<GameStageConfig>();
    root = MapController::BuildMapRoot(engine);
    map = root->GetComponent<MapController>();
    data = root->GetComponent<MapDataManager>();
    map->Setup(config);
    engine.Frame(1.0f / 60.0f);  // the configuration starts: NEW2
  }

  // Removes an entry of the same key and group first, so a later call replaces the asset. A null
  // asset records a failure and returns before the table is touched, but the caller carries on.
  void Put(const std::string& key, const std::string& group, AssetPtr asset) {
    ASSERT_TRUE(asset) << key;
    manager->RemoveResource(key, group);
    RESOURCE* r = manager->AddEntry(key, group);
    r->asset = std::move(asset);
    r->state = RESOURCE::STATE::SUCCESS;
  }
  void PutMapText(const std::string& text) {
    auto t = std::make_shared<TextAsset>();
    t->text = text;
    Put("0001", "mapdata", t);
  }
  Transform* Wall() const { return root->transform().Find("MapWall"); }
  WallCollision& Collision() const { return *config->wall_collision; }

  // What the stage controller does between stages.
  void TearDownStage() {
    map->ClearData();
    // The configuration stays from stage to stage, so its wall data is emptied separately from the
    // map.
    Collision().data_list.clear();
    Collision().wallBlock2D.Clear();
  }

  Engine engine;
  ResourceManager* manager = nullptr;
  GameStageConfig* config = nullptr;
  GameObject* root = nullptr;
  MapController* map = nullptr;
  MapDataManager* data = nullptr;
};

}  // namespace heist
