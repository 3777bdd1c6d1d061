#pragma once
// Reads the #include lines of the source tree and reports every edge the
// layers forbid:
//   - engine code including game or sdk code;
//   - engine/core including anything but itself, the standard library, glm,
//     fmt and nlohmann-json;
//   - game code including SDL, GL, curl, fontconfig or POSIX headers;
//   - engine code including SDL, GL, curl or fontconfig headers outside the
//     backends whose libraries link them;
//   - one layer including another that its library does not link
//     (AllowedEdges, which mirrors the CMake targets);
//   - an engine folder that belongs to no layer (a new folder needs its
//     library and its row before its edges mean anything).
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace heist::test {

struct IncludeViolation {
  std::string file;     // relative to the source root
  int line = 0;         // 1-based
  std::string include;  // as written, with its quotes or angle brackets
  std::string rule;     // which rule it breaks

  std::string ToString() const;
};

class IncludeChecker {
 public:
  // The layer a path belongs to ("engine/render", "game/collision",
  // "game", "sdk", "tools"), or "" outside the checked folders.
  static std::string LayerOf(std::string_view path);
  // For each layer, the other layers it may include.
  static const std::map<std::string, std::set<std::string>>& AllowedEdges();

  // The violations in one file's text; `file` is relative to the root.
  static std::vector<IncludeViolation> CheckText(const std::string& file, std::string_view text);
  // Every .h and .cpp under engine/, game/, sdk/ and tools/ of `root`;
  // `files` counts the files read.
  static std::vector<IncludeViolation> CheckTree(const std::filesystem::path& root, int* files = nullptr);
};

}  // namespace heist::test
