#pragma once
// The tracking-consent bridge the ad manager consults before it starts the
// ads SDK. This build is the Android player, which has no consent prompt:
// the status is always "authorized" and a request is answered at once. A
// native prompt reports its answer through ATTAlertResult.
#include <functional>
#include <string>

namespace heist {

class ATT {
 public:
  enum class ATTStatus { error = -1, notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };
  using ATTAlertResultCallback = std::function<void(ATTStatus)>;

  static ATTStatus GetAttStatus() { return ATTStatus::authorized; }
  // Stores `callback` (replacing a stored one); it receives the status once.
  static void ShowRequestATTAlert(ATTAlertResultCallback callback);
  // The prompt's answer as a status text.
  static void ATTAlertResult(const std::string& text);
  static ATTStatus StatusStrToEnumStatus(const std::string& text);
  static bool HasPendingCallback() { return static_cast<bool>(pending_); }

 private:
  static inline ATTAlertResultCallback pending_;
};

}  // namespace heist
