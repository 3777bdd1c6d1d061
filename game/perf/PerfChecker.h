#pragma once
// Process-wide named time accumulators. A recorder only measures while its
// name is enabled; a disabled name hands back one shared do-nothing
// recorder. A probe in hot code costs one flag test while no name at all is
// enabled (normal play), and one map lookup otherwise.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace heist {

// High-resolution stopwatch; ticks are steady_clock units (nanoseconds here).
class PerfStopwatch {
 public:
  void Start() { begin_ = std::chrono::steady_clock::now(); }
  int64_t ElapsedTicks() const { return (std::chrono::steady_clock::now() - begin_).count(); }

 private:
  std::chrono::steady_clock::time_point begin_{};
};

class Recorer {
 public:
  virtual ~Recorer() = default;
  virtual int64_t tick() const { return 0; }
  virtual void set_tick(int64_t) {}
  virtual void Start() {}
  virtual void End() {}
};

class RecorerB : public Recorer {
 public:
  explicit RecorerB(std::string name) : target_name(std::move(name)) {}
  int64_t tick() const override { return tick_tm; }
  void set_tick(int64_t) override {}
  void Start() override;
  void End() override;

  std::string target_name;
  int64_t tick_tm = 0;
  std::optional<PerfStopwatch> sw;
};

// Owns a RecorerB, never the shared do-nothing recorder.
struct RecorderDeleter {
  void operator()(Recorer* r) const;
};
using RecorderPtr = std::unique_ptr<Recorer, RecorderDeleter>;

class PerfChecker {
 public:
  struct Summary {
    int64_t tick = 0;
    int64_t cnt = 0;
  };

  static RecorderPtr CreateRecorder(std::string_view _target_name);
  static void Enable(std::string_view _target_name);
  static void Disable(std::string_view _target_name);
  static void DisableAll();
  static int64_t GetSumTick(std::string_view _target_name);
  static int64_t GetSumCount(std::string_view _target_name);
  static void Clear();
  static void AddTick(std::string_view _target_name, int64_t tick);

  static Recorer& dmy();
  // Whether any name is enabled; false means every recorder is dmy().
  static bool AnyEnabled() { return any_enabled_; }

 private:
  static inline bool any_enabled_ = false;  // mirrors !summary().empty()
  static std::map<std::string, Summary, std::less<>>& summary();
};

// Start on construction, End on scope exit; holds no recorder at all while
// nothing is enabled.
class PerfScope {
 public:
  explicit PerfScope(std::string_view name) {
    if (!PerfChecker::AnyEnabled()) return;
    rec_ = PerfChecker::CreateRecorder(name);
    rec_->Start();
  }
  ~PerfScope() {
    if (rec_) rec_->End();
  }
  PerfScope(const PerfScope&) = delete;
  PerfScope& operator=(const PerfScope&) = delete;

 private:
  RecorderPtr rec_;
};

}  // namespace heist
