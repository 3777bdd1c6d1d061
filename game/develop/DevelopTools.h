#pragma once
// The developer screens of the play scene, made only in a developer build
// (`heist --develop`): at wake-up it places the debug menu and the
// developer top (hidden until start-up shows it) under its own object, so a
// player's build has neither in its scene at all. When play starts without
// the developer top (nothing showed it by this component's start), the menu
// is shown at once.
#include "engine/core/Component.h"

namespace heist {

class GameObject;

class DevelopTools : public ComponentOf<DevelopTools> {
 public:
  static constexpr const char* kTypeName = "DevelopTools";
  static constexpr const char* kDebugMenuTemplate = "ui/DebugMenu";
  static constexpr const char* kDevelopTopTemplate = "ui/DevelopTop";

  void Awake() override;
  void Start() override;

  GameObject* debug_menu = nullptr;
  GameObject* develop_top = nullptr;

 private:
  GameObject* Place(const char* path);
};

}  // namespace heist
