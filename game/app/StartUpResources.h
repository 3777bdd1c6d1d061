#pragma once
// The game assets registered once at start-up, in the order they load: the
// map data file, then the templates of maze pieces, characters, effects,
// traps, keys and treasures that the stage code reads by key and group.
// The stage layouts are not here; they load per stage.
#include <array>
#include <initializer_list>
#include <string_view>

namespace heist {

class Engine;
class ResourceLoader;
class ResourceManager;

class StartUpResources {
 public:
  struct Entry {
    const char* path;
    const char* access_key;
    const char* group;
  };
  static constexpr int kCount = 49;

  static const std::array<Entry, kCount>& List();
  // Queues every entry on `loader`, in list order.
  static void Register(ResourceLoader& loader);
  // Loads the entries of `groups` at once into `manager`'s table, for the
  // developer views that build a stage on their first frame (the queue
  // would take two frames per asset). A missing file is one line, as from
  // the loader, and its entry holds no asset.
  static void LoadNow(Engine& engine, ResourceManager& manager, std::initializer_list<std::string_view> groups);
};

}  // namespace heist
