#pragma once
// The floor plans of every map in the packaged map data, by map name, for
// tests that check the shipped stages.
#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "game/map/MapDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace heist {

inline void LoadPackagedGrids(Engine& engine, std::map<std::string, MapDataManager::FLOORDATA>& grids) {
  auto text = AssetLoader::Of(engine).LoadNow("mapdata/0001");
  ASSERT_TRUE(text && text->As<TextAsset>());
  auto list = MapDataManager::ParseMapDataList(text->As<TextAsset>()->text);
  ASSERT_TRUE(list);
  for (const auto& m : list->mapdata) grids[m.mapname] = *MapDataManager::CreateFloorData(m.data);
}

// Identifiers of every packaged stage layout, sorted, so that tests of the
// shipped stages cover each stage as it is added.
inline std::vector<std::string> PackagedStageIds(const std::string& asset_root) {
  std::vector<std::string> ids;
  const std::string suffix = ".prefab.json";
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(asset_root) / "stageinfo", ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      ids.push_back(name.substr(0, name.size() - suffix.size()));
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace heist
