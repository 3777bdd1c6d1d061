#pragma once
// Stretches its UI rectangle over the screen's safe area (the part no notch,
// rounded corner or system bar covers) whenever the screen size or the safe
// area changes, so every screen laid out inside it stays readable and
// tappable on any phone.
#include "engine/core/Component.h"
#include "engine/core/Input.h"

#include <cstdint>

namespace heist {

class SimpeSafeArea : public ComponentOf<SimpeSafeArea> {
 public:
  static constexpr const char* kTypeName = "SimpeSafeArea";

  int32_t pre_w = 0;
  int32_t pre_h = 0;

  // The safe area in pixels (origin bottom-left), kept inside the screen;
  // the whole screen when the platform reports none.
  static SafeArea GetSafeArea(const Input& input);

  void Update() override;

 private:
  SafeArea pre_area_;
};

}  // namespace heist
