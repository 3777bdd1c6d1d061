#pragma once
// Loaded assets by file, shared process-wide: while anyone holds an asset
// and its file keeps its modification time and size, asking again hands
// back the same asset, and a file that failed fails again without a new
// log line. A changed (or newly created) file loads afresh. Thread-safe.
#include "engine/assets/Asset.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace heist {

class AssetCache {
 public:
  static AssetCache& Shared();

  // The asset held for `file`, else what `load` returns (it logs its own
  // failure). A failure is remembered until the file changes.
  AssetPtr GetOrLoad(const std::string& file, const std::function<AssetPtr()>& load);
  // The next load of a failed file tries again (and logs again).
  void ForgetFailures();

 private:
  struct Stamp {
    bool exists = false;
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    std::weak_ptr<Asset> asset;
    Stamp stamp;
    bool failed = false;
  };

  static Stamp StampOf(const std::string& file);

  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace heist
