#pragma once
// The SDK's foothold on its own scene objects: it turns the engine's focus
// changes into application-state notifications, and tells the overlay when
// an object it drew on is destroyed (at engine shutdown, say), so the SDK
// never touches an object that is gone.
#include "engine/core/Component.h"

#include <functional>

namespace heist::ads {

class AdsHostHook : public ComponentOf<AdsHostHook> {
 public:
  static constexpr const char* kTypeName = "AdsHostHook";
  static const FieldList& Fields();

  std::function<void(bool focus)> onFocus;
  std::function<void()> onDestroy;
  void OnApplicationFocus(bool focus) override {
    if (onFocus) onFocus(focus);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

}  // namespace heist::ads
