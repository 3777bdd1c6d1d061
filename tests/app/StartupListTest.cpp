// The game's own start-up list against the real asset root: every entry
// names a packaged file and loads, in order, one per completion.
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"
#include "game/app/StartUpResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace heist {
namespace {

using Entry = StartUpResources::Entry;
constexpr int kCount = StartUpResources::kCount;

TEST(StartupListTest, LoadsEveryEntryInOrderOnePerCompletion) {
  const auto& list = StartUpResources::List();
  ASSERT_EQ(list.size(), 49u);
  Engine engine;
  GameObject* core = engine.CreateGameObject("SystemCore");
  core->AddComponent<GlobalObject>();
  auto* table = core->AddComponent<ResourceManager>();
  auto* loader = core->AddComponent<ResourceLoader>();
  StartUpResources::Register(*loader);
  // 49 queued: no (group, key) pair of the list repeats another.
  ASSERT_EQ(loader->queue_load_info.size(), 49u);

  // Index of the entry each frame finished, in finishing order.
  std::vector<int> finished;
  std::vector<bool> done(kCount, false);
  int frames = 0;
  while (frames < 1000) {
    engine.Frame(1.0f / 60);
    ++frames;
    int newly = 0;
    for (int i = 0; i < kCount; ++i) {
      const RESOURCE* r = table->GetResource(list[i].access_key, list[i].group);
      ASSERT_NE(r, nullptr) << list[i].path;
      if (!done[i] && r->state == RESOURCE::STATE::SUCCESS) {
        done[i] = true;
        finished.push_back(i);
        ++newly;
      }
    }
    EXPECT_LE(newly, 1) << "frame " << frames;
    const bool all = static_cast<int>(finished.size()) == kCount;
    ASSERT_EQ(loader->IsLoading(), !all) << "frame " << frames;
    if (all) break;
  }
  ASSERT_EQ(static_cast<int>(finished.size()), kCount);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(finished[i], i);
  EXPECT_EQ(frames, 2 * kCount);

  // What the files hold: the map data as text, the rest as templates. A
  // missing file fails here: the loader would only leave the entry empty.
  const std::filesystem::path root = engine.application().assetRoot();
  ASSERT_TRUE(ComponentRegistry::Has("MeshRenderer")) << "templates need the render components registered";
  for (const Entry& e : list) {
    SCOPED_TRACE(e.path);
    const RESOURCE* r = table->GetResource(e.access_key, e.group);
    if (std::string(e.group) == "mapdata") {
      EXPECT_TRUE(std::filesystem::is_regular_file(root / (std::string(e.path) + ".json")));
      EXPECT_NE(table->GetText(e.access_key, e.group), nullptr);
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(root / (std::string(e.path) + ".prefab.json")));
    ASSERT_NE(r->asset, nullptr);
    GameObject* tpl = table->GetTemplate(e.access_key, e.group);
    ASSERT_NE(tpl, nullptr);
    if (std::string(e.group) != "mapparts_0001") {  // the maze pieces name their roots their own way
      EXPECT_EQ(tpl->name(), std::filesystem::path(e.path).filename().string());
    }
  }
}

}  // namespace
}  // namespace heist
