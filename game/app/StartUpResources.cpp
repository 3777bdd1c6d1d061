/*
 * Holds one fixed table of start-up assets, each row giving a file path, an access key and a
 * group, and offers two ways to consume it. Register queues all rows on a ResourceLoader, while
 * LoadNow picks the rows of the requested groups, loads them on the spot and marks their table
 * entries finished itself. Both walk the table from top to bottom, so row order is load order.
 */
#include "game/app/StartUpResources.h"

#include "engine/assets/AssetLoader.h"
#include "game/app/ResourceLoader.h"
#include "game/app/ResourceManager.h"

#include <algorithm>

namespace heist {

const std::array<StartUpResources::Entry, StartUpResources::kCount>& StartUpResources::List() {
  // An access key is unique only together with its group: "tr_01" is a box in "treasure" and a
  // pedestal in "treasure_base", and "0001" occurs in both "mapdata" and "npc". One path may serve
  // several keys, as obj_pedestal_A does for tr_02 to tr_04. Change kCount along with the rows:
  // one row too many does not compile, but one too few leaves a last entry of null pointers.
  static constexpr std::array<Entry, kCount> kList = {{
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
  }};
  return kList;
}

void StartUpResources::Register(ResourceLoader& loader) {
  for (const Entry& e : List()) loader.AddResource(e.path, e.access_key, e.group);
}

void StartUpResources::LoadNow(Engine& engine, ResourceManager& manager,
                               std::initializer_list<std::string_view> groups) {
  for (const Entry& e : List()) {
    // Wrapping the group in a string_view makes the search compare text, not pointers. An empty
    // `groups` selects nothing.
    if (std::find(groups.begin(), groups.end(), std::string_view(e.group)) == groups.end()) continue;
    RESOURCE* res = manager.AddEntry(e.access_key, e.group);
    // Without an entry there is nothing to fill, so this row is skipped and the later ones are
    // still tried.
    if (!res) continue;
    res->asset = AssetLoader::Of(engine).LoadNow(e.path);
    // Set whether or not the load produced an asset, so SUCCESS here means the attempt is over;
    // readers must still check the asset itself.
    res->state = RESOURCE::STATE::SUCCESS;
  }
}

}  // namespace heist
