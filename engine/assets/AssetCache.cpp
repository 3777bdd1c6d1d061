/*
 * Each lookup compares the file's current stamp with the one stored beside a weak reference, so
 * the cache keeps no asset alive itself and an expired entry simply loads again.
 */
#include "engine/assets/AssetCache.h"

#include <system_error>

namespace heist {

AssetCache& AssetCache::Shared() {
  static AssetCache cache;
  return cache;
}

AssetCache::Stamp AssetCache::StampOf(const std::string& file) {
  Stamp s;
  std::error_code ec;
  s.time = std::filesystem::last_write_time(file, ec);
  // A missing file gets the same default stamp each time, so its remembered failure keeps
  // matching.
  if (ec) return Stamp{};
  s.size = std::filesystem::file_size(file, ec);
  if (ec) return Stamp{};
  s.exists = true;
  return s;
}

AssetPtr AssetCache::GetOrLoad(const std::string& file, const std::function<AssetPtr()>& load) {
  // Taken before loading, so a file rewritten during the load mismatches next time and loads
  // again.
  const Stamp stamp = StampOf(file);
  // Held while loading, so two callers never decode one file twice.
  std::lock_guard lock(mutex_);
  auto it = entries_.find(file);
  if (it != entries_.end() && it->second.stamp == stamp) {
    if (it->second.failed) return nullptr;
    if (AssetPtr held = it->second.asset.lock()) return held;
  }
  // `load` must not call back into this cache: the mutex is not recursive.
  AssetPtr loaded = load();
  entries_[file] = Entry{loaded, stamp, loaded == nullptr};
  return loaded;
}

void AssetCache::ForgetFailures() {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.failed)
      it = entries_.erase(it);
    else
      ++it;
  }
}

}  // namespace heist
