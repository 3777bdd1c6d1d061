/*
 * Writes events as JSON lines and reads them back, with the line end as the mark of a complete
 * record. Open repairs the tail a crash may have left, while Append remembers its own failed write
 * in torn_ and repairs it on the next call. ReadAll works on a path alone, needs no open file and
 * skips what it cannot use.
 */
#include "sdk/analytics/AnalyticsEventFile.h"

#include "engine/core/FileService.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace heist::sdk {

AnalyticsEventFile::~AnalyticsEventFile() { Close(); }

void AnalyticsEventFile::CutTornTail(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::string error;
  std::optional<std::string> data = FileService::ReadFile(path, &error);
  if (!data || data->empty() || data->back() == '\n') return;
  // With "ab\ncd" the last line end is at 2, so 3 bytes are kept and 2 are cut. With no line end
  // at all the file is emptied.
  const size_t keep = data->rfind('\n') == std::string::npos ? 0 : data->rfind('\n') + 1;
  std::filesystem::resize_file(path, keep, ec);
  if (ec)
    Log::Error("{}: cannot cut a torn last line: {}", path, ec.message());
  else
    Log::Warning("{}: cut a torn last line of {} bytes left by an interrupted write", path, data->size() - keep);
}

bool AnalyticsEventFile::Open(const std::string& path) {
  // An earlier file is released first, so a failed Open leaves nothing open and Append returns
  // false.
  Close();
  CutTornTail(path);
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) {
    Log::Error("{}: cannot open for analytics events: {}", path, std::strerror(errno));
    return false;
  }
  // Unbuffered: fwrite hands the whole line to one write call.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  path_ = path;
  torn_ = false;
  return true;
}

void AnalyticsEventFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool AnalyticsEventFile::Append(const nlohmann::json& event) {
  if (!file_) return false;
  // Invalid UTF-8 in a field is replaced, never thrown.
  std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  line += '\n';
  // After a failed write part of a line may be in the file: end it first,
  // so it is a line of its own that readers drop, not the head of this one.
  if (torn_) line.insert(line.begin(), '\n');
  // If the failed write put nothing in the file, the extra line end makes an empty line, which
  // ReadAll counts as dropped.
  torn_ = std::fwrite(line.data(), 1, line.size(), file_) != line.size();
  if (torn_) Log::Error("{}: analytics event not written: {}", path_, std::strerror(errno));
  return !torn_;
}

AnalyticsEventFile::ReadResult AnalyticsEventFile::ReadAll(const std::string& path) {
  ReadResult out;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return out;
  std::string error;
  std::optional<std::string> data = FileService::ReadFile(path, &error);
  if (!data) {
    Log::Error("{}: cannot read: {}", path, error);
    return out;
  }
  std::string_view rest(*data);
  int number = 0;
  while (!rest.empty()) {
    ++number;
    const size_t end = rest.find('\n');
    const bool torn = end == std::string_view::npos;
    std::string_view line = rest.substr(0, torn ? rest.size() : end);
    rest.remove_prefix(torn ? rest.size() : end + 1);
    // With exceptions off, bad JSON gives a discarded value, which is not an object. A last line
    // without its end is dropped even if it parses, in step with CutTornTail, which would remove
    // it.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (torn || !event.is_object()) {
      Log::Warning("{}:{}: analytics line dropped: {}", path, number,
                   torn ? "torn (no line end)" : "not a JSON object");
      ++out.dropped;
      continue;
    }
    out.events.push_back(std::move(event));
  }
  return out;
}

}  // namespace heist::sdk
