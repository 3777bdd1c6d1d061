#pragma once
// Holds the one publisher menu of the run on an object that survives scene
// loads: made once at application start, it places the menu template under
// itself, hidden.
#include "engine/core/Component.h"

namespace heist {

class NUVCollectingMenu;

class NUVCollectingMenuSingleton : public ComponentOf<NUVCollectingMenuSingleton> {
 public:
  static constexpr const char* kTypeName = "NUVCollectingMenuSingleton";
  static constexpr const char* kObjectName = "NUVCollectingMenuSingleton";
  static constexpr const char* kTemplatePath = "publisherkit/NUVCollectingMenuCanvas";

  static inline NUVCollectingMenuSingleton* Insntace = nullptr;

  // None (with one log line) when the template is missing or has no menu.
  NUVCollectingMenu* Menu = nullptr;

  // Makes the object when no live one exists; the live one otherwise.
  static NUVCollectingMenuSingleton* CreateInstance(Engine& engine);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace heist
