#pragma once
// Process-wide log with pluggable sinks. Every line carries a level and the
// engine frame it was written in: "I [000042] text". Thread-safe.
#include <fmt/format.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view line)>;

  // Adds a sink and returns its id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Writes to stderr; on by default, off for quiet test runs.
  static void SetStderr(bool on);
  // Opens (truncates) a log file; false with a line on stderr when it cannot.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  // The frame number stamped on each line; the engine sets it per frame.
  static void SetFrame(long frame);

  static void Write(LogLevel level, std::string_view text);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }
  // The game's fixed developer messages, written as they are, level Info.
  static void Debug(std::string_view text) { Write(LogLevel::Info, text); }
};

// Collects log text for tests while it lives. Lines are stored without the
// level and frame prefix.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  struct Store;
  std::shared_ptr<Store> store_;
  int id_ = -1;
};

}  // namespace heist
