#pragma once
// The engine's one way to read a whole file and to replace one safely.
// Errors are the fault alone ("not a regular file", "No such file or
// directory"); callers name the path, as in "<path>: cannot read: <fault>".
// Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heist {

class FileService {
 public:
  // Generous for any asset, script or saved file, and still a bound: a path
  // that names something endless must not grow memory without end.
  static constexpr std::uintmax_t kDefaultReadLimit = std::uintmax_t{64} << 20;

  // The whole file. Refuses what is not a regular file (a folder, a FIFO, a
  // device such as /dev/zero) and a file larger than `limit` bytes.
  static std::optional<std::string> ReadFile(const std::string& path, std::string* error,
                                             std::uintmax_t limit = kDefaultReadLimit);

  // Replaces the file with `data` through a temporary file beside it that
  // is flushed to the disk and renamed over the target, so a failed or
  // interrupted write leaves the old content in place.
  static bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error);
};

}  // namespace heist
