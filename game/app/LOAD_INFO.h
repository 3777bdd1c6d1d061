#pragma once
// One queued load of the resource loader.
#include <cstdint>
#include <string>

namespace heist {

struct LOAD_INFO {
  std::string path;
  std::string access_key;
  std::string group;
  std::string data_type;  // the asset kind wanted; not used by the loader
  uint64_t entry_id = 0;  // the RESOURCE entry this load was registered for
};

}  // namespace heist
