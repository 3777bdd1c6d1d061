#pragma once
// A floating stick anchored where the finger went down (RELATIVE), or at
// the screen centre (CENTER). Full deflection is def_scale of the shorter
// screen side.
#include "game/chara/MoveInput.h"

#include <cstdint>

namespace heist {

class Camera;
class Transform;

class RelativePosMoveInput : public ComponentOf<RelativePosMoveInput, MoveInput> {
 public:
  static constexpr const char* kTypeName = "RelativePosMoveInput";
  enum class MODE : int32_t { RELATIVE = 0, CENTER = 1 };

  // When both are set the stick origin follows target_transform on screen.
  static inline Camera* cnv_camera = nullptr;
  static inline Transform* target_transform = nullptr;

  void UpdateInput(bool b, float x, float y) override;
  static const FieldList& Fields();
  static void ReadMode(JsonFields& f, const char* key, MODE& out);

  MODE mode = MODE::RELATIVE;
  float def_scale = 0.05f;
  glm::vec2 start_pos{0.0f};
};

}  // namespace heist
