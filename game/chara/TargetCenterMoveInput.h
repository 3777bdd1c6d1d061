#pragma once
// A stick whose origin is the player character's screen position through
// the main camera: touching the character is the dead zone.
#include "game/chara/MoveInput.h"

namespace heist {

class Transform;

class TargetCenterMoveInput : public ComponentOf<TargetCenterMoveInput, MoveInput> {
 public:
  static constexpr const char* kTypeName = "TargetCenterMoveInput";

  // The player's model; the player controller sets it when it creates one.
  static inline Transform* target_transform = nullptr;

  void UpdateInput(bool b, float x, float y) override;
  static const FieldList& Fields();

  float def_scale = 0.15f;
};

}  // namespace heist
