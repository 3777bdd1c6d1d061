#pragma once
// Whole-file text I/O in the persistent data directory. Writes go to a
// temporary file that is renamed over the target, so an interrupted write
// leaves the old content in place.
#include <optional>
#include <string>

namespace heist {

class Engine;

class DataAccessUtil {
 public:
  // The engine's data directory + "/" + path ("/" not doubled when path
  // starts with it).
  static std::string ToAppPath(Engine& engine, const std::string& path);
  static bool WriteTextFile(const std::string& full_path, const std::string& write_data);
  static std::optional<std::string> ReadTextFile(const std::string& full_path);
};

}  // namespace heist
