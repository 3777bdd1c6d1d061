#pragma once
// The Pangle starter: it finds the Pangle SDK at run time by type name
// (RuntimeTypeRegistry), so the game runs with or without it. Every
// missing piece is one error line and a false result. An error raised by
// Pangle's own initialiser is logged and passed on to the caller.
#include "game/admobwrapper/RuntimeTypeRegistry.h"

#include <memory>
#include <optional>
#include <string>

namespace heist {

class PangleAdStarter {
 public:
  static constexpr const char* kPangleType = "ByteDance.Union.Pangle";
  static constexpr const char* kConfigType = "ByteDance.Union.PangleConfiguration";
  static constexpr const char* kCallbackType = "PangleBase+PangleInitializeCallBack";

  static bool Start(const std::optional<std::string>& pangleAppId);
  static bool IsPangleIncluded();
  static std::shared_ptr<RuntimeTypeRegistry::Object> ReadyPangleConfig(const std::string& pangleConfig);
  static bool InitializePangle();
  // Handed to Pangle as its completion; the result is not used.
  static void Callback(bool success, const std::string& message);

  static const RuntimeTypeRegistry::Type* GetPangleType();
  static const RuntimeTypeRegistry::Type* GetPangleConfigType();
  static const RuntimeTypeRegistry::Type* GetPangleCallBackType();
};

}  // namespace heist
