#pragma once
// Whole-file text I/O in the persistent data directory. Writes go to a
// temporary file that is renamed over the target, so an interrupted write
// leaves the old content in place.
#include <optional>
#include <string>

namespace heist {

class DataAccessUtil {
 public:
  // Data directory + "/" + path ("/" not doubled when path starts with it).
  static std::string ToAppPath(const std::string& path);
  static bool WriteTextFile(const std::string& full_path, const std::string& write_data);
  static std::optional<std::string> ReadTextFile(const std::string& full_path);
};

}  // namespace heist
