#pragma once
// The floor plans of every map in the packaged map data, by map name, for
// tests that check the shipped stages.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "game/map/MapDataManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace heist {

inline void LoadPackagedGrids(Engine& engine, std::map<std::string, MapDataManager::FLOORDATA>& grids) {
  auto text = AssetLoader::Of(engine).LoadNow("mapdata/0001");
  ASSERT_TRUE(text && text->As<TextAsset>());
  auto list = MapDataManager::ParseMapDataList(text->As<TextAsset>()->text);
  ASSERT_TRUE(list);
  for (const auto& m : list->mapdata) grids[m.mapname] = *MapDataManager::CreateFloorData(m.data);
}

}  // namespace heist
