#pragma once
// Turns the pointer (first touch, else mouse button 0) into a move vector in
// screen orientation: +x screen right (world +X), +y screen up (world +Z),
// length at most 1. Three variants sit on the player controller's object;
// exactly one is enabled at a time. The base polls the pointer every frame
// and hands it to UpdateInput, which each variant implements.
#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace heist {

class Text;

class MoveInput : public Component {
 public:
  // Global input pause, set every frame with the character pause.
  static inline bool isPause = false;
  // Below this length a vector counts as no touch.
  static constexpr float kTouchThreshold = 0.125f;

  void SetEnableInput(bool _b_enable_input);
  virtual void OnSetEnableInput() {}
  // b: a pointer is down; (x, y): its screen position, origin bottom-left.
  virtual void UpdateInput(bool b, float x, float y) {}

  bool isTouch() const;
  glm::vec2 touchVec() const { return touch_vec; }

  void Update() override;

  static const FieldList& Fields();

  Text* target_text1 = nullptr;  // debug labels, set by the scene
  Text* target_text2 = nullptr;
  bool b_enable_input = false;
  bool b_touch = false;
  glm::vec2 touch_vec{0.0f};

 protected:
  // Zero below 0.05, normalised above 1.
  static glm::vec2 Shape(glm::vec2 v);
  // Full deflection in pixels: `scale` of the shorter screen side. Not
  // above zero while the screen reports no size; callers then steer nothing.
  float StickRadius(float scale) const;
  // A stick radius read from a prefab must be a positive fraction.
  static void ReadScale(JsonFields& f, const char* key, float& out);
  static void SetLabel(Text* label, const glm::vec2& v);
};

}  // namespace heist
