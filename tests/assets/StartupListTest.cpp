// The packaged start-up list against the real asset root: every entry
// loads, in order, one per completion.
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "game/app/GlobalObject.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace heist {
namespace {

// Queues the whole start-up list on a ResourceLoader, then runs frames one at a time and polls the
// ResourceManager on the same object to see which entries have reached SUCCESS. The order, the
// pace and the loader's busy flag are checked while the queue drains. Only then are the stored
// assets compared with the files on disk, since they are filled in by those frames.
struct Entry {
  // Relative to the asset root and without a suffix: ".json" is added for the mapdata group and
  // ".prefab.json" for the others. A path may repeat, as obj_pedestal_A does under three keys.
  const char* path;
  // Unique only together with the group: "0001" is in both mapdata and npc, and "tr_01" in both
  // treasure and treasure_base.
  const char* key;
  const char* group;
};

// The order of the rows matters, because entry i must be the i-th to finish.
const Entry kStartupList[] = {
    {"mapdata/0001", "0001", "mapdata"},
    {"mapparts/ground_01", "g0001", "mapparts_0001"},
    {"mapparts/wall_00", "w0000", "mapparts_0001"},
    {"mapparts/wall_01", "w0001", "mapparts_0001"},
    {"mapparts/wall_02", "w0002", "mapparts_0001"},
    {"mapparts/wall_03", "w0003", "mapparts_0001"},
    {"mapparts/wall_04", "w0004", "mapparts_0001"},
    {"char/char_00", "c0001", "char"},
    {"char/char_01", "c0003", "char"},
    {"char/npc_0001", "0001", "npc"},
    {"char/eff_search", "search", "eff"},
    {"char/eff_search2", "search2", "eff"},
    {"char/exmark", "exmark", "eff"},
    {"char/CircleShadow", "shadow", "eff"},
    {"mapparts/trap_hole_A", "hole_01", "gimmick"},
    {"mapparts/trap_hole_btn_A", "hole_01_btn_a", "trigger"},
    {"mapparts/trap_hole_btn_B", "hole_01_btn_b", "trigger"},
    {"mapparts/trap_push_btn_A", "push_01_btn_a", "trigger"},
    {"mapparts/trap_push_btn_B", "push_01_btn_b", "trigger"},
    {"mapparts/trap_push_A_02", "push_02", "gimmick"},
    {"mapparts/trap_push_A_04", "push_04", "gimmick"},
    {"mapparts/trap_push_A_06", "push_06", "gimmick"},
    {"mapparts/trap_push_A_08", "push_08", "gimmick"},
    {"mapparts/trap_push_A_10", "push_10", "gimmick"},
    {"mapparts/obj_door_A_lock", "door_01", "gimmick"},
    {"mapparts/gm_aim_9999", "gm_aim_9999", "gimmick"},
    {"mapparts/gm_aim_9998", "gm_aim_9998", "gimmick"},
    {"mapparts/trap_toge_wall_A", "spike_01", "gimmick"},
    {"mapparts/trap_laser_A_02", "Laser_1", "gimmick"},
    {"mapparts/trap_laser_A_06", "Laser_3", "gimmick"},
    {"mapparts/trap_laser_A_10", "Laser_5", "gimmick"},
    {"mapparts/trap_movingfloor_A", "movingfloor_01", "gimmick"},
    {"mapparts/trap_weight_A", "heavy_01", "gimmick"},
    {"mapparts/trap_weight_A_marker", "heavy_01_marker", "gimmick"},
    {"mapparts/trap_weight_btn_A", "heavy_01_btn", "gimmick"},
    {"mapparts/trap_turret_A", "turret_01", "gimmick"},
    {"mapparts/trap_turret_btn_B", "turret_01_btn", "gimmick"},
    {"mapparts/bullet", "bullet", "gimmick"},
    {"mapparts/btn_01", "btn_01", "trigger"},
    {"mapparts/panel", "panel_01", "trigger"},
    {"mapparts/key_01", "key_01", "key"},
    {"mapparts/obj_box_A", "tr_01", "treasure"},
    {"mapparts/obj_gem_A_01", "tr_02", "treasure"},
    {"mapparts/obj_gem_A_02", "tr_03", "treasure"},
    {"mapparts/obj_gem_A_03", "tr_04", "treasure"},
    {"mapparts/obj_pedestal_B", "tr_01", "treasure_base"},
    {"mapparts/obj_pedestal_A", "tr_02", "treasure_base"},
    {"mapparts/obj_pedestal_A", "tr_03", "treasure_base"},
    {"mapparts/obj_pedestal_A", "tr_04", "treasure_base"},
};
constexpr int kCount = static_cast<int>(std::size(kStartupList));

TEST(StartupListTest, LoadsEveryEntryInOrderOnePerCompletion) {
  ASSERT_EQ(kCount, 49);
  Engine engine;
  GameObject* core = engine.CreateGameObject("SystemCore");
  core->AddComponent<GlobalObject>();
  auto* table = core->AddComponent<ResourceManager>();
  auto* loader = core->AddComponent<ResourceLoader>();
  for (const Entry& e : kStartupList) loader->AddResource(e.path, e.key, e.group);
  // No frame has run yet, so every request must still be waiting in the queue.
  ASSERT_EQ(loader->queue_load_info.size(), 49u);

  // Index of the entry each frame finished, in finishing order.
  std::vector<int> finished;
  // An entry stays at SUCCESS once loaded, so this flag keeps later frames from counting it again.
  std::vector<bool> done(kCount, false);
  int frames = 0;
  // The limit ends the test if the loader stalls; a good run needs 98 frames.
  while (frames < 1000) {
    engine.Frame(1.0f / 60);
    ++frames;
    int newly = 0;
    for (int i = 0; i < kCount; ++i) {
      const RESOURCE* r = table->GetResource(kStartupList[i].key, kStartupList[i].group);
      // Every entry must be found in the table from the first frame on, long before its own load
      // is done.
      ASSERT_NE(r, nullptr) << kStartupList[i].path;
      if (!done[i] && r->state == RESOURCE::STATE::SUCCESS) {
        done[i] = true;
        finished.push_back(i);
        ++newly;
      }
    }
    EXPECT_LE(newly, 1) << "frame " << frames;
    const bool all = static_cast<int>(finished.size()) == kCount;
    // The loader must report busy while 48 of 49 are done and idle in the very frame that finishes
    // the last one.
    ASSERT_EQ(loader->IsLoading(), !all) << "frame " << frames;
    if (all) break;
  }
  // Stops here if the frame limit was hit, since the next loop indexes all 49 elements.
  ASSERT_EQ(static_cast<int>(finished.size()), kCount);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(finished[i], i);
  // Two frames per entry: 2 * 49 = 98.
  EXPECT_EQ(frames, 2 * kCount);

  // What the files hold: the map data as text, the rest as templates.
  const std::filesystem::path root = engine.application().assetRoot();
  const bool renderers = ComponentRegistry::Has("MeshRenderer");
  // The order and timing checks have already run by now; the skip drops just the content checks
  // below, the map text included.
  if (!renderers) GTEST_SKIP() << "no MeshRenderer registered: templates cannot be checked";
  for (const Entry& e : kStartupList) {
    const RESOURCE* r = table->GetResource(e.key, e.group);
    if (std::string(e.group) == "mapdata") {
      if (std::filesystem::exists(root / (std::string(e.path) + ".json"))) {
        EXPECT_NE(table->GetText(e.key, e.group), nullptr) << e.path;
      }
      continue;
    }
    const bool present = std::filesystem::exists(root / (std::string(e.path) + ".prefab.json"));
    // An entry with no file on disk is passed over here, although the loop above required it to
    // reach SUCCESS too.
    if (!present) continue;
    ASSERT_NE(r->asset, nullptr) << e.path;
    GameObject* tpl = table->GetTemplate(e.key, e.group);
    ASSERT_NE(tpl, nullptr) << e.path;
    if (std::string(e.group) != "mapparts_0001") {  // the maze pieces name their roots their own way
      // The root is named after the file, not the key: "char/char_01" has key "c0003" but must
      // give "char_01".
      EXPECT_EQ(tpl->name(), std::filesystem::path(e.path).filename().string());
    }
  }
}

}  // namespace
}  // namespace heist
