#pragma once
// A guard around the analytics SDK: every event waits for Init, and one
// sent before it is dropped with the line "Not Finish Initialize".
#include "sdk/analytics/GameAnalytics.h"

#include <optional>
#include <string>

namespace heist {

class Engine;

class GameAnalyticsHelper {
 public:
  using Status = sdk::GAProgressionStatus;
  using FlowType = sdk::GAResourceFlowType;
  using Severity = sdk::GAErrorSeverity;

  static inline bool IsInitialize = false;

  // Starts the SDK on the engine's data directory, then IsInitialize.
  static void Init(Engine& engine);
  // Stops the SDK and clears IsInitialize (program end, tests).
  static void Shutdown();

  // Three levels when progression03 is given, else two when progression02
  // is, else one; a score of 0 means none.
  static void ProgressionEvent(Status status, const std::string& progression01,
                               const std::optional<std::string>& progression02 = std::nullopt,
                               const std::optional<std::string>& progression03 = std::nullopt, int score = 0);
  static void BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                            const std::string& itemId, const std::string& cartType, const std::string& receipt,
                            const std::string& signature);
  static void ResourceEvent(FlowType flowType, const std::string& currency, float amount, const std::string& itemType,
                            const std::string& itemId);
  static void DesignEvent(const std::string& eventName, float eventValue);
  static void ErrorEvent(Severity severity, const std::string& message);
  static void CustomDimension01(const std::string& value);
  static void CustomDimension02(const std::string& value);
  static void CustomDimension03(const std::string& value);

 private:
  // True when initialised; otherwise logs the drop.
  static bool Ready();
};

}  // namespace heist
