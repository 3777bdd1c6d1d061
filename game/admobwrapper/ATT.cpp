/*
 * Holds one consent callback and answers it from a status text; the request supplies "authorized"
 * itself, so the callback runs before ShowRequestATTAlert returns.
 */
#include "game/admobwrapper/ATT.h"

namespace heist {

void ATT::ShowRequestATTAlert(ATTAlertResultCallback callback) {
  pending_ = std::move(callback);
  ATTAlertResult("authorized");
}

void ATT::ATTAlertResult(const std::string& text) {
  ATTStatus status = StatusStrToEnumStatus(text);
  // Emptied before the call, so a callback that asks again keeps its new request.
  ATTAlertResultCallback taken = std::move(pending_);
  pending_ = nullptr;
  if (taken) taken(status);
}

ATT::ATTStatus ATT::StatusStrToEnumStatus(const std::string& text) {
  if (text == "notDetermined") return ATTStatus::notDetermined;
  if (text == "restricted") return ATTStatus::restricted;
  if (text == "denied") return ATTStatus::denied;
  if (text == "authorized") return ATTStatus::authorized;
  return ATTStatus::error;
}

}  // namespace heist
