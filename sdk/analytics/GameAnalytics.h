#pragma once
// Stand-in for the mobile analytics SDK: events are appended as JSON lines
// to "<data dir>/analytics.jsonl" (see AnalyticsEventFile), each an object
// {"time": Unix milliseconds, "kind": ..., its fields}. Custom dimensions,
// once set, ride along with every later event, as the SDK attaches them.
// Events before Initialize are ignored here; the game's helper logs them.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace heist::sdk {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class GAErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

class GameAnalytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // Starts writing to `data_dir`/analytics.jsonl. False with one log line
  // when the file cannot be opened; events are then not recorded.
  static bool Initialize(const std::string& data_dir);
  // Closes the file and forgets the dimensions (program end, tests).
  static void Shutdown();
  static bool IsInitialized();
  static std::string FilePath();

  // One to three progression levels; a score only when given.
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& p01,
                                  const std::optional<std::string>& p02 = std::nullopt,
                                  const std::optional<std::string>& p03 = std::nullopt,
                                  std::optional<int> score = std::nullopt);
  static void NewBusinessEventGooglePlay(const std::string& currency, int amount, const std::string& item_type,
                                         const std::string& item_id, const std::string& cart_type,
                                         const std::string& receipt, const std::string& signature);
  static void NewResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                               const std::string& item_type, const std::string& item_id);
  static void NewDesignEvent(const std::string& event_name, float value);
  static void NewErrorEvent(GAErrorSeverity severity, const std::string& message);
  static void SetCustomDimension01(const std::string& value);
  static void SetCustomDimension02(const std::string& value);
  static void SetCustomDimension03(const std::string& value);

  static const char* StatusName(GAProgressionStatus status);
  static const char* FlowName(GAResourceFlowType flow);
  static const char* SeverityName(GAErrorSeverity severity);
};

}  // namespace heist::sdk
