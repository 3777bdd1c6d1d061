#pragma once
// Switches the two full-screen effects of a stage clear: "EffectCamera"
// (the flash over the view) and "EffPaper" (the falling paper), found as
// this object or among its direct children. Both start off.
#include "engine/core/Component.h"

#include <string_view>

namespace heist {

class ScreenEffect : public ComponentOf<ScreenEffect> {
 public:
  static constexpr const char* kTypeName = "ScreenEffect";

  static constexpr const char* kCameraName = "EffectCamera";
  static constexpr const char* kPaperName = "EffPaper";

  void Awake() override { DisableAll(); }

  void DisableAll();
  void SetEnableCamera(bool b_enable) { SetEnable(b_enable, kCameraName); }
  void SetEnablePaper(bool b_enable) { SetEnable(b_enable, kPaperName); }
  // Every object named `target_name` among this one and its children
  // (depth 1) is activated or deactivated.
  void SetEnable(bool b_enable, std::string_view target_name);
};

}  // namespace heist
