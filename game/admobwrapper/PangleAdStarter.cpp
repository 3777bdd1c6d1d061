/*
 * Starts the Pangle ads SDK through types looked up by name in a runtime registry, so this code
 * needs none of its headers. Start checks that the types are there, prepares a configuration
 * object with the app id, then calls the SDK's initialiser. A missing piece is logged and gives
 * false, but an exception from the initialiser passes on to the caller.
 */
#include "game/admobwrapper/PangleAdStarter.h"

#include "engine/core/Log.h"
#include "game/admobwrapper/Utils.h"

#include <exception>

namespace heist {

const RuntimeTypeRegistry::Type* PangleAdStarter::GetPangleType() { return RuntimeTypeRegistry::Find(kPangleType); }
const RuntimeTypeRegistry::Type* PangleAdStarter::GetPangleConfigType() {
  return RuntimeTypeRegistry::Find(kConfigType);
}
const RuntimeTypeRegistry::Type* PangleAdStarter::GetPangleCallBackType() {
  return RuntimeTypeRegistry::Find(kCallbackType);
}

// The callback type is not part of this test; InitializePangle checks it separately.
bool PangleAdStarter::IsPangleIncluded() { return GetPangleType() && GetPangleConfigType(); }

bool PangleAdStarter::Start(const std::optional<std::string>& pangleAppId) {
  bool included = IsPangleIncluded();
  // A blank id means there is nothing to start and counts as success, even when the missing SDK is
  // logged.
  if (Utils::IsBlank(pangleAppId)) {
    if (!included) Log::Error("Pangleが導入されていません。");
    return true;
  }
  if (included && ReadyPangleConfig(*pangleAppId)) return InitializePangle();
  if (included)
    Log::Error("pangleConfigの準備に失敗しました。");
  else
    Log::Error("Pangleが導入されていません。");
  return false;
}

std::shared_ptr<RuntimeTypeRegistry::Object> PangleAdStarter::ReadyPangleConfig(const std::string& pangleConfig) {
  const RuntimeTypeRegistry::Type* type = GetPangleConfigType();
  if (!type) {
    Log::Error("PangleConfigが見つかりません。");
    return nullptr;
  }
  auto factory = type->factories.find("CreateInstance");
  // An entry can exist and still hold an empty function, and calling that would throw, so both are
  // tested.
  if (factory == type->factories.end() || !factory->second) {
    Log::Error("インスタンス作成関数が見つかりません。");
    return nullptr;
  }
  std::shared_ptr<RuntimeTypeRegistry::Object> config = factory->second();
  // The type's own field list is checked before the assignment below writes to the field by name.
  if (!config || !type->fields.count("appID")) {
    Log::Error("appIDフィールドが見つかりません。");
    return nullptr;
  }
  config->fields["appID"] = pangleConfig;
  return config;
}

// True means the initialiser was called and returned without throwing, not that the SDK has
// finished starting.
bool PangleAdStarter::InitializePangle() {
  const RuntimeTypeRegistry::Type* type = GetPangleType();
  if (!type) {
    Log::Error("PangleTypeが見つかりません。");
    return false;
  }
  auto init = type->initialisers.find("InitializeSDK");
  if (init == type->initialisers.end() || !init->second) {
    Log::Error("PangleにInitialize関数が見つかりません。");
    return false;
  }
  if (!GetPangleCallBackType()) {
    Log::Error("PangleへのCallbackTypeが見つかりません。");
    return false;
  }
  // The starter's own completion method is part of this class, so the
  // lookup that could miss it elsewhere always finds it here.
  try {
    init->second(&PangleAdStarter::Callback);
  } catch (const std::exception& e) {
    // Logged here and thrown again, so callers of Start must be ready for it. The second handler
    // does the same for exceptions not derived from std::exception.
    Log::Error("Pangle initialisation raised: {}", e.what());
    throw;
  } catch (...) {
    Log::Error("Pangle initialisation raised an unknown error");
    throw;
  }
  return true;
}

// Drops the completion result, so the outcome never changes what Start has returned.
void PangleAdStarter::Callback(bool, const std::string&) {}

}  // namespace heist
