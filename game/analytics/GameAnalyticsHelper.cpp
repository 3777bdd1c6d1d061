/*
 * Forwards analytics calls to the SDK while one shared flag, IsInitialize, is set. Init raises the
 * flag and Shutdown lowers it; each event and dimension setter asks Ready first. A refused call is
 * not queued, so it has to be sent again after Init if it matters.
 */
#include "game/analytics/GameAnalyticsHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace heist {

void GameAnalyticsHelper::Init(Engine& engine) {
  sdk::GameAnalytics::Initialize(engine.application().persistentDataPath());
  // Raised after the SDK call, so Ready does not let events through before the SDK has been
  // started.
  IsInitialize = true;
}

void GameAnalyticsHelper::Shutdown() {
  sdk::GameAnalytics::Shutdown();
  // From here on events are dropped again until the next Init.
  IsInitialize = false;
}

bool GameAnalyticsHelper::Ready() {
  // One line for each dropped call, not one per run.
  if (!IsInitialize) Log::Debug("Not Finish Initialize");
  return IsInitialize;
}

void GameAnalyticsHelper::ProgressionEvent(Status status, const std::string& progression01,
                                           const std::optional<std::string>& progression02,
                                           const std::optional<std::string>& progression03, int score) {
  if (!Ready()) return;
  // Only exactly 0 is left out; a negative score is still sent.
  const std::optional<int> sent_score = score != 0 ? std::optional<int>(score) : std::nullopt;
  // The deepest level given decides the form. With progression03 but no progression02, the second
  // level goes out as an empty string, so the third keeps its place.
  if (progression03)
    sdk::GameAnalytics::NewProgressionEvent(status, progression01, progression02.value_or(""), progression03,
                                            sent_score);
  else if (progression02)
    sdk::GameAnalytics::NewProgressionEvent(status, progression01, progression02, std::nullopt, sent_score);
  else
    sdk::GameAnalytics::NewProgressionEvent(status, progression01, std::nullopt, std::nullopt, sent_score);
}

void GameAnalyticsHelper::BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                        const std::string& itemId, const std::string& cartType,
                                        const std::string& receipt, const std::string& signature) {
  // This form carries the store receipt and its signature, which the caller must supply.
  if (Ready())
    sdk::GameAnalytics::NewBusinessEventGooglePlay(currency, amount, itemType, itemId, cartType, receipt, signature);
}

void GameAnalyticsHelper::ResourceEvent(FlowType flowType, const std::string& currency, float amount,
                                        const std::string& itemType, const std::string& itemId) {
  if (Ready()) sdk::GameAnalytics::NewResourceEvent(flowType, currency, amount, itemType, itemId);
}

void GameAnalyticsHelper::DesignEvent(const std::string& eventName, float eventValue) {
  if (Ready()) sdk::GameAnalytics::NewDesignEvent(eventName, eventValue);
}

void GameAnalyticsHelper::ErrorEvent(Severity severity, const std::string& message) {
  if (Ready()) sdk::GameAnalytics::NewErrorEvent(severity, message);
}

void GameAnalyticsHelper::CustomDimension01(const std::string& value) {
  if (Ready()) sdk::GameAnalytics::SetCustomDimension01(value);
}
void GameAnalyticsHelper::CustomDimension02(const std::string& value) {
  if (Ready()) sdk::GameAnalytics::SetCustomDimension02(value);
}
void GameAnalyticsHelper::CustomDimension03(const std::string& value) {
  if (Ready()) sdk::GameAnalytics::SetCustomDimension03(value);
}

}  // namespace heist
