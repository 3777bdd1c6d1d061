#pragma once
// The game assets registered once at start-up, in the order they load: the
// map data file, then the templates of maze pieces, characters, effects,
// traps, keys and treasures that the stage code reads by key and group.
// The stage layouts are not here; they load per stage.
#include <array>

namespace heist {

class ResourceLoader;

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
};

}  // namespace heist
