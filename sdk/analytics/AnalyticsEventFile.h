#pragma once
// The analytics stand-in's output: one JSON object per line, appended.
// A line reaches the file in one write of the whole line with its '\n', in
// append mode, so lines never interleave; a crash inside that write can
// still leave a torn last line (no '\n'). Open() cuts such a tail before
// appending, so the next event never glues onto it, and ReadAll() drops a
// torn last line, so a reader always gets whole events.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace heist::sdk {

class AnalyticsEventFile {
 public:
  AnalyticsEventFile() = default;
  ~AnalyticsEventFile();
  AnalyticsEventFile(const AnalyticsEventFile&) = delete;
  AnalyticsEventFile& operator=(const AnalyticsEventFile&) = delete;

  // Opens (creates) `path` for appending, first cutting a torn last line
  // with one warning. False with one error line when it cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  // Appends `event` as one line. False with one error line on a failed write.
  bool Append(const nlohmann::json& event);

  struct ReadResult {
    std::vector<nlohmann::json> events;
    int dropped = 0;  // lines that were torn or not a JSON object
  };
  // Every whole event in the file; each dropped line is one warning naming
  // the file and the line. A missing file has no events.
  static ReadResult ReadAll(const std::string& path);

 private:
  // Cuts the file back to just after its last '\n' when it does not end in one.
  static void CutTornTail(const std::string& path);

  std::FILE* file_ = nullptr;
  bool torn_ = false;  // the last write failed, perhaps part-way
  std::string path_;
};

}  // namespace heist::sdk
