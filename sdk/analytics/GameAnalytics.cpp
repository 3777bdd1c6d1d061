/*
 * Turns each analytics call into one flat JSON object and appends it to a single event file shared
 * by the whole process. The event methods only gather their own fields; Send adds the time, the
 * kind and the current custom dimensions, and drops the event when no file is open. Initialize
 * must therefore come before the first event that should be kept, and Shutdown ends recording
 * until the next Initialize.
 */
#include "sdk/analytics/GameAnalytics.h"

#include "sdk/analytics/AnalyticsEventFile.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cmath>

namespace heist::sdk {
namespace {

struct State {
  AnalyticsEventFile file;
  std::array<std::string, 3> dimensions;
};

// Built on first use, so it does not depend on the order in which other static objects start. Its
// destructor closes the file at program end if Shutdown was not called.
State& state() {
  static State s;
  return s;
}

void Send(const char* kind, nlohmann::json fields) {
  State& s = state();
  if (!s.file.isOpen()) return;
  nlohmann::json event = nlohmann::json::object();
  event["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  event["kind"] = kind;
  // Fields are copied over the common keys, so an event field named "time" or "kind" would replace
  // the one set above. Dimensions come last and win over both.
  for (auto& [key, value] : fields.items()) event[key] = std::move(value);
  // Index 0 is written as "custom01", index 2 as "custom03". An empty dimension is left out, so
  // setting one to an empty string removes it from later events.
  for (size_t i = 0; i < s.dimensions.size(); ++i)
    if (!s.dimensions[i].empty()) event["custom0" + std::to_string(i + 1)] = s.dimensions[i];
  s.file.Append(event);
}

// JSON has no infinity or NaN; such a value is sent as null.
nlohmann::json Number(float v) { return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(); }

}  // namespace

// "data" and "data/" both give "data/analytics.jsonl"; an empty folder name gives a path relative
// to the working directory. The folder is not created here, so it must exist already.
bool GameAnalytics::Initialize(const std::string& data_dir) {
  std::string path = data_dir;
  if (!path.empty() && path.back() != '/') path += '/';
  return state().file.Open(path + kFileName);
}

void GameAnalytics::Shutdown() {
  state().file.Close();
  state().dimensions = {};
}

bool GameAnalytics::IsInitialized() { return state().file.isOpen(); }
// Closing does not clear the path, so this still names the last opened file after Shutdown. It is
// empty until an Open has succeeded.
std::string GameAnalytics::FilePath() { return state().file.path(); }

const char* GameAnalytics::StatusName(GAProgressionStatus status) {
  switch (status) {
    case GAProgressionStatus::Start:
      return "Start";
    case GAProgressionStatus::Complete:
      return "Complete";
    case GAProgressionStatus::Fail:
      return "Fail";
    // Also catches numbers cast to the enum that match none of its names, so the result is never
    // null.
    default:
      return "Undefined";
  }
}

const char* GameAnalytics::FlowName(GAResourceFlowType flow) {
  switch (flow) {
    case GAResourceFlowType::Source:
      return "Source";
    case GAResourceFlowType::Sink:
      return "Sink";
    default:
      return "Undefined";
  }
}

const char* GameAnalytics::SeverityName(GAErrorSeverity severity) {
  switch (severity) {
    case GAErrorSeverity::Debug:
      return "Debug";
    case GAErrorSeverity::Info:
      return "Info";
    case GAErrorSeverity::Warning:
      return "Warning";
    case GAErrorSeverity::Error:
      return "Error";
    case GAErrorSeverity::Critical:
      return "Critical";
    default:
      return "Undefined";
  }
}

void GameAnalytics::NewProgressionEvent(GAProgressionStatus status, const std::string& p01,
                                        const std::optional<std::string>& p02, const std::optional<std::string>& p03,
                                        std::optional<int> score) {
  nlohmann::json f{{"status", StatusName(status)}, {"progression01", p01}};
  // Each level is tested by itself: a third level without a second is written as given. A score of
  // 0 is written too, since only a missing one is skipped.
  if (p02) f["progression02"] = *p02;
  if (p03) f["progression03"] = *p03;
  if (score) f["score"] = *score;
  Send("progression", std::move(f));
}

void GameAnalytics::NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& item_type,
                                               const std::string& item_id, const std::string& cart_type,
                                               const std::string& receipt, const std::string& signature) {
  Send("business", {{"currency", currency},
                    {"amount", amount},
                    {"itemType", item_type},
                    {"itemId", item_id},
                    {"cartType", cart_type},
                    {"receipt", receipt},
                    {"signature", signature}});
}

void GameAnalytics::NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                     const std::string& item_type, const std::string& item_id) {
  // Amounts widen from float to double in JSON, so 0.1f appears in the file as
  // 0.10000000149011612. Readers should compare with a tolerance.
  Send("resource", {{"flowType", FlowName(flow)},
                    {"currency", currency},
                    {"amount", Number(amount)},
                    {"itemType", item_type},
                    {"itemId", item_id}});
}

void GameAnalytics::NewDesignEvent(const std::string& event_name, float value) {
  Send("design", {{"eventName", event_name}, {"value", Number(value)}});
}

void GameAnalytics::NewErrorEvent(GAErrorSeverity severity, const std::string& message) {
  Send("error", {{"severity", SeverityName(severity)}, {"message", message}});
}

// The setters do not need an open file: a value set before Initialize is kept and joins the first
// event recorded. Events already written do not change.
void GameAnalytics::SetCustomDimension01(const std::string& value) { state().dimensions[0] = value; }
void GameAnalytics::SetCustomDimension02(const std::string& value) { state().dimensions[1] = value; }
void GameAnalytics::SetCustomDimension03(const std::string& value) { state().dimensions[2] = value; }

}  // namespace heist::sdk
