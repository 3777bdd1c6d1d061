/*
 * Keeps a timeline of delayed answers for one engine and runs the due ones once a frame. Of()
 * builds the SDK and hooks Pump before the update and RestoreInput after the late update. Pump
 * advances the clock, splits off the due answers, runs those for the main thread in place, then
 * hands the rest to a thread it joins. After that it updates the overlay and decides whether the
 * game sees blank input until RestoreInput.
 */
#include "sdk/ads/MobileAds.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiEventSystem.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsHostHook.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace heist::ads {
namespace {

constexpr double kTicksPerSecond = 60.0;
// A phone held upright is 360 dp wide, whatever its pixels.
constexpr float kScreenWidthDp = 360.0f;

}  // namespace

// rng_ can take its seed from config_ only because config_ is declared first. This is the default
// configuration's seed; SetConfig seeds again.
MobileAds::MobileAds(Engine& engine)
    : engine_(engine), rng_(config_.seed), utc_start_(std::chrono::system_clock::now()) {
  overlay_ = std::make_unique<AdOverlay>(engine, DeviceScale());
}

// Defined here because the header only forward-declares AdOverlay, and unique_ptr needs the full
// type to delete it.
MobileAds::~MobileAds() = default;

MobileAds& MobileAds::Of(Engine& engine) {
  if (MobileAds* sdk = engine.Service<MobileAds>()) return *sdk;
  // The UI event system first, so a click on the advert's close button is
  // seen before the SDK's hook blanks the game's input.
  UiEventSystem::Ensure(engine);
  auto sdk = std::make_shared<MobileAds>(engine);
  engine.SetService<MobileAds>(sdk);
  // The hooks hold weak pointers, so they do not keep the SDK alive and do nothing once it is
  // gone.
  std::weak_ptr<MobileAds> weak = sdk;
  engine.AddFrameHook(Engine::Phase::PreUpdate, [weak] {
    if (auto self = weak.lock()) self->Pump();
  });
  engine.AddFrameHook(Engine::Phase::PostLateUpdate, [weak] {
    if (auto self = weak.lock()) self->RestoreInput();
  });
  const Application& app = engine.application();
  if (!app.launchOption("headless").empty()) sdk->SetClockMode(ClockMode::Frames);
  std::string file = app.launchOption("ads");
  if (!file.empty()) sdk->SetConfig(AdSimConfig::LoadOrDefault(file));
  GameObject* probe_obj = engine.CreateGameObjectIn(engine.scenes().persistentScene(), "AdsAppState");
  probe_obj->AddComponent<AdsHostHook>()->onFocus = [weak](bool focus) {
    if (auto self = weak.lock()) self->NotifyAppState(focus ? AppState::Foreground : AppState::Background);
  };
  return *sdk;
}

// Seeding again restarts the fill draws from the beginning. Answers already on the timeline keep
// their due ticks.
void MobileAds::SetConfig(const AdSimConfig& c) {
  config_ = c;
  rng_.seed(c.seed);
}

int64_t MobileAds::Ticks(double seconds) {
  // Written as a negation so that NaN gives 0 too, like zero and negative times. Otherwise it
  // rounds to the nearest tick: 0.5 s is 30 ticks, 0.01 s is 1.
  if (!(seconds > 0)) return 0;
  return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

std::chrono::system_clock::time_point MobileAds::UtcNow() const {
  if (clock_mode_ == ClockMode::RealTime) return std::chrono::system_clock::now() + utc_offset_;
  // Multiplying before dividing keeps the rounding loss under one millisecond however long the
  // session: 1 tick gives 16 ms, 90 ticks give 1500.
  auto elapsed = std::chrono::milliseconds(now_ * 1000 / 60);
  return utc_start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed) + utc_offset_;
}

void MobileAds::Initialize(InitCallback done) {
  // A second call is answered as the first: each caller hears once.
  init_called_ = true;
  int64_t latency = Ticks(config_.init_latency);
  Schedule(latency, [done = std::move(done), latency] {
    InitializationStatus status;
    // The latency reported is the one in whole ticks, so 0.01 s becomes 1 tick and is reported as
    // 16 ms.
    int ms = static_cast<int>(latency * 1000 / 60);
    status.adapters["GADMobileAds"] = {AdapterState::Ready, "Simulated ads network", ms};
    status.adapters["GADMediationAdapterSimulated"] = {AdapterState::Ready, "Simulated mediation adapter", ms};
    if (done) done(status);
  });
}

void MobileAds::RunOnMainThread(Action action) { engine_.dispatcher().Post(std::move(action)); }

float MobileAds::DeviceScale() const {
  const Input& in = engine_.input();
  // The shorter side is used so that turning the phone does not change the scale: 1080 x 1920
  // gives 3 either way. With no screen size yet the scale is 1.
  float w = static_cast<float>(std::min(in.screenWidth, in.screenHeight));
  return w > 0 ? w / kScreenWidthDp : 1.0f;
}

int MobileAds::AddAppStateListener(std::function<void(AppState)> fn) {
  int id = next_listener_++;
  app_state_listeners_[id] = std::move(fn);
  return id;
}

void MobileAds::RemoveAppStateListener(int id) { app_state_listeners_.erase(id); }

void MobileAds::NotifyAppState(AppState state) {
  // Copied: a listener may remove itself.
  auto listeners = app_state_listeners_;
  // Because of the copy, a listener removed by an earlier one in this round is still called once
  // more.
  for (auto& [id, fn] : listeners)
    if (fn) fn(state);
}

// The timeline has no lock. A callback on the SDK thread can schedule because the main thread is
// blocked in RunOnSdkThread meanwhile.
int MobileAds::Schedule(int64_t delay, Action fn, bool on_main) {
  int id = next_id_++;
  timeline_.push_back({now_ + std::max<int64_t>(0, delay), id, std::move(fn), on_main});
  return id;
}

// Reaches only answers still on the timeline: one that Pump has already taken out for this frame
// still runs. An unknown id does nothing.
void MobileAds::Cancel(int id) {
  timeline_.erase(std::remove_if(timeline_.begin(), timeline_.end(), [id](const Due& d) { return d.id == id; }),
                  timeline_.end());
}

bool MobileAds::DrawFill(AdFormat format) {
  double rate = config_.of(format).fill_rate;
  // Integer draws: the same seed gives the same fills with any library.
  return static_cast<double>(rng_() % 10000u) < rate * 10000.0;
}

std::string MobileAds::UnitIdFault(const std::string& unit_id) {
  if (unit_id.empty()) return "Invalid request: the ad unit id is empty.";
  static const std::string prefix = "ca-app-pub-";
  auto digits = [](const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
  };
  size_t slash = unit_id.find('/');
  // The prefix test must come first: it guarantees that the slash lies past the prefix, so the
  // subtraction cannot wrap. In "ca-app-pub-12/34" the slash is at 13 and the prefix is 11 long,
  // leaving "12" and "34". A second slash fails the digit test.
  bool ok = unit_id.compare(0, prefix.size(), prefix) == 0 && slash != std::string::npos &&
            digits(unit_id.substr(prefix.size(), slash - prefix.size())) && digits(unit_id.substr(slash + 1));
  return ok ? "" : "Invalid ad unit id '" + unit_id + "'.";
}

void MobileAds::Pump() {
  if (clock_mode_ == ClockMode::Frames)
    ++now_;
  else
    now_ = static_cast<int64_t>(std::floor(engine_.time().realtimeSinceStartup * kTicksPerSecond));
  overlay_->SetDeviceScale(DeviceScale());
  // Answers due now run in the order they were scheduled; those they
  // schedule in turn wait for a later frame.
  std::vector<Action> main, batch;
  std::vector<Due> later;
  // In real time one slow frame can cover several ticks, so answers are put in order of due tick;
  // the stable sort keeps scheduling order within a tick.
  std::stable_sort(timeline_.begin(), timeline_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
  for (Due& d : timeline_) {
    if (d.at > now_)
      later.push_back(std::move(d));
    else if (d.on_main)
      main.push_back(std::move(d.fn));
    else
      batch.push_back(std::move(d.fn));
  }
  // Put back before any answer runs, so that what the answers schedule is added to the new list
  // and not lost.
  timeline_ = std::move(later);
  for (Action& a : main)
    if (a) a();
  if (!batch.empty()) RunOnSdkThread(batch);
  overlay_->Update(now_);
  const Input& in = engine_.input();
  bool pointer_down = in.touchCount() > 0 || in.GetMouseButton(0);
  // A press that closed the advert stays the advert's until it is released.
  if (overlay_->isOpen() || (input_taken_ && pointer_down))
    TakeInput();
  else
    input_taken_ = false;
}

void MobileAds::RunOnSdkThread(std::vector<Action>& batch) {
  // The frame waits for the SDK thread, so answers land on a fixed frame.
  std::thread sdk_thread([&batch] {
    for (Action& a : batch)
      if (a) a();
  });
  sdk_thread.join();
}

void MobileAds::TakeInput() {
  Input& in = engine_.input();
  saved_input_ = in;
  Input blank;
  // Screen size, safe area and pointer position stay real so that layout does not jump; the rest
  // of the input returns to its defaults.
  blank.screenWidth = in.screenWidth;
  blank.screenHeight = in.screenHeight;
  blank.safeArea = in.safeArea;
  blank.mousePosition = in.mousePosition;
  in = blank;
  input_taken_ = true;
  restore_due_ = true;
}

void MobileAds::RestoreInput() {
  // Separate from input_taken_, which must last into the next Pump to recognise a held press.
  // Without this flag, frames with no advert would get an old input copied over the current one.
  if (!restore_due_) return;
  restore_due_ = false;
  engine_.input() = saved_input_;
}

}  // namespace heist::ads
