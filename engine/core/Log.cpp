#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace heist {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next_id = 1;
  bool to_stderr = true;
  std::FILE* file = nullptr;
  std::string file_path;
  bool file_failed = false;  // said once; a full disk would say it every line
  std::atomic<long> frame{0};
};

LogState& State() {
  static LogState state;
  return state;
}

char LevelChar(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

// The text as it is written out: a control character (tab aside) becomes
// \xNN, so text quoted from a file or a download can neither start a line
// of its own nor end one early, and every line keeps its documented shape.
void AppendPrintable(std::string& line, std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) line += fmt::format("\\x{:02x}", u);
    else line += c;
  }
}

}  // namespace

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.to_stderr = on;
}

bool Log::OpenFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(path.c_str(), "w");
  s.file_path = path;
  s.file_failed = false;
  if (!s.file) {
    std::fprintf(stderr, "cannot open log file '%s'\n", path.c_str());
    return false;
  }
  return true;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetFrame(long frame) { State().frame = frame; }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::string line = fmt::format("{} [{:06}] ", LevelChar(level), s.frame.load());
  AppendPrintable(line, text);
  line += '\n';
  std::lock_guard lock(s.mutex);
  if (s.to_stderr) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file) {
    const bool ok = std::fwrite(line.data(), 1, line.size(), s.file) == line.size() && std::fflush(s.file) == 0;
    if (!ok && !s.file_failed) {
      // A log asked for and silently lost would read as a quiet run.
      s.file_failed = true;
      std::fprintf(stderr, "log file '%s': write failed: %s\n", s.file_path.c_str(), std::strerror(errno));
    }
  }
  for (auto& [id, sink] : s.sinks) sink(level, text);
}

struct LogCapture::Store {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : store_(std::make_shared<Store>()) {
  auto store = store_;
  id_ = Log::AddSink([store](LogLevel, std::string_view line) {
    std::lock_guard lock(store->mutex);
    store->lines.emplace_back(line);
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(store_->mutex);
  return store_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(store_->mutex);
  int n = 0;
  for (const auto& l : store_->lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(store_->mutex);
  store_->lines.clear();
}

}  // namespace heist
