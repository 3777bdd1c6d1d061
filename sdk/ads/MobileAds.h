#pragma once
// The simulated mobile ads SDK of one engine: start-up, the request
// configuration, the network's timeline, the SDK's callback thread and its
// main-thread dispatcher, device scale and application-state notifications.
//
// The network's answers are scheduled on the SDK's own clock, in ticks of
// 1/60 s: under `--headless` a tick is a frame, so a replayed session gets
// the same answers on the same frames; otherwise it is real time. Due
// answers run once per frame (before Update) on a separate SDK thread, which
// the frame waits for: callbacks really arrive off the main thread, and a
// receiver must queue anything game-visible through RunOnMainThread.
// While a full-screen ad is up, the game's input is blank from the SDK's
// frame hook to the end of the late update; the ad's own UI still sees it.
#include "sdk/ads/AdSimConfig.h"
#include "sdk/ads/AdTypes.h"

#include "engine/core/Input.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace heist {
class Engine;
}

namespace heist::ads {

class AdOverlay;

enum class AppState { Foreground, Background };

class MobileAds {
 public:
  using Action = std::function<void()>;
  using InitCallback = std::function<void(const InitializationStatus&)>;
  // A request the network never answers fails after this many seconds
  // unless the simulation file sets "request_timeout".
  static constexpr double kDefaultRequestTimeout = 30.0;

  explicit MobileAds(Engine& engine);
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // The engine's SDK, made on first use: it reads the "ads" launch option
  // (the `--ads FILE` simulation) and counts frames when "headless" is set.
  static MobileAds& Of(Engine& engine);

  // Start-up: `done` is called once, on the SDK thread, after the
  // configured latency, with every adapter's status.
  void Initialize(InitCallback done);
  bool initializeCalled() const { return init_called_; }
  void SetRequestConfiguration(const RequestConfiguration& c) { request_config_ = c; }
  const RequestConfiguration& requestConfiguration() const { return request_config_; }
  void SetiOSAppPauseOnBackground(bool on) { ios_pause_ = on; }
  bool iOSAppPauseOnBackground() const { return ios_pause_; }

  // The main-thread dispatcher: `action` runs during the engine's next
  // frame, from any thread.
  void RunOnMainThread(Action action);

  // Pixels per device-independent unit: a portrait phone is 360 dp wide.
  float DeviceScale() const;

  int AddAppStateListener(std::function<void(AppState)> fn);
  void RemoveAppStateListener(int id);
  // Raised by the engine's focus changes; tests may call it.
  void NotifyAppState(AppState state);

  // Simulation.
  const AdSimConfig& config() const { return config_; }
  void SetConfig(const AdSimConfig& c);
  enum class ClockMode { Frames, RealTime };
  void SetClockMode(ClockMode m) { clock_mode_ = m; }
  int64_t Now() const { return now_; }
  static int64_t Ticks(double seconds);
  // UTC as the SDK and its users see it: the real clock, or with frame
  // counting the start-up instant plus the simulated time; tests may move it.
  std::chrono::system_clock::time_point UtcNow() const;
  void AdvanceUtc(std::chrono::seconds by) { utc_offset_ += by; }

  // For the SDK's ad objects: `fn` runs `delay` ticks from now (0: at the
  // next run of the frame hook), on the SDK thread, or with `on_main` on the
  // main thread before that frame's SDK-thread answers (the SDK's own UI
  // work). Returns an id for Cancel.
  int Schedule(int64_t delay, Action fn, bool on_main = false);
  void Cancel(int id);
  bool DrawFill(AdFormat format);
  // The network knows units of the form "ca-app-pub-<digits>/<digits>";
  // a request for anything else fails with the message this returns
  // (empty for a good id).
  static std::string UnitIdFault(const std::string& unit_id);
  AdOverlay& overlay() { return *overlay_; }
  Engine& engine() { return engine_; }

  // One frame of the SDK: advance the clock, run due answers, draw the
  // ads, take the game's input while a full-screen ad is up.
  void Pump();
  // Hands the game its input back after the late update.
  void RestoreInput();
  bool inputTaken() const { return input_taken_; }

 private:
  void RunOnSdkThread(std::vector<Action>& batch);
  void TakeInput();

  Engine& engine_;
  AdSimConfig config_;
  std::mt19937 rng_;
  ClockMode clock_mode_ = ClockMode::RealTime;
  int64_t now_ = 0;
  std::chrono::system_clock::time_point utc_start_;
  std::chrono::seconds utc_offset_{0};
  bool init_called_ = false;
  RequestConfiguration request_config_;
  bool ios_pause_ = false;
  struct Due {
    int64_t at;
    int id;
    Action fn;
    bool on_main;
  };
  std::vector<Due> timeline_;
  int next_id_ = 1;
  std::map<int, std::function<void(AppState)>> app_state_listeners_;
  int next_listener_ = 1;
  std::unique_ptr<AdOverlay> overlay_;
  Input saved_input_;
  bool input_taken_ = false;  // this frame, or a press held since the advert
  bool restore_due_ = false;  // the game's input waits in saved_input_
  std::vector<int> hooks_;
};

}  // namespace heist::ads
