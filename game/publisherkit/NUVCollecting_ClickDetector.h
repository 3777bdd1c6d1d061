#pragma once
// An invisible UI element that still catches pointer hits: it draws
// nothing, yet UI ray casts find it, so a button or a screen can take taps
// on an empty area.
//
// Prefab fields: those of every graphic ("raycast_target" stays true).
#include "engine/ui/Graphic.h"

namespace heist {

class NUVCollecting_ClickDetector : public ComponentOf<NUVCollecting_ClickDetector, Graphic> {
 public:
  static constexpr const char* kTypeName = "NUVCollecting_ClickDetector";

  void AppendDrawItems(const UiElement& /*element*/, std::vector<UiDrawItem>& /*out*/) override {}
  static const FieldList& Fields() { return Graphic::Fields(); }
};

}  // namespace heist
