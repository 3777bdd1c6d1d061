#pragma once
// One entry of the resource table: where its load stands and what it gave.
#include "engine/assets/Asset.h"

#include <cstdint>

namespace heist {

struct RESOURCE {
  enum class STATE : int32_t {
    NONE = 0,     // registered, not started
    READING = 1,
    ERROR = 2,    // declared for readers; the loader never sets it
    SUCCESS = 3,  // finished; `asset` is none when the path named nothing
  };

  STATE state = STATE::NONE;
  AssetPtr asset;
  // Which registration this is. A load started for an entry that has since
  // been removed and registered again belongs to the old one and must not
  // land in the new one.
  uint64_t entry_id = 0;
};

}  // namespace heist
