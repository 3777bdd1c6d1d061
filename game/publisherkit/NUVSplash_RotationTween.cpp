/*
 * Adds speed times the frame's duration to the local Euler angles on each Update, taking the
 * duration from the clock updateMode selects. At a speed of 90 about z, a frame of 0.1 s turns the
 * object by 9 degrees.
 */
#include "game/publisherkit/NUVSplash_RotationTween.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace heist {

const FieldList& NUVSplash_RotationTween::Fields() {
  static const FieldList fields("update_mode", &NUVSplash_RotationTween::updateMode, "speed",
                                &NUVSplash_RotationTween::speed);
  return fields;
}

void NUVSplash_RotationTween::Awake() { cached_transform_ = transform(); }

void NUVSplash_RotationTween::Update() {
  const Time& time = engine().time();
  const float dt = updateMode == eUpdateMode::UnScaledTime ? time.unscaledDeltaTime : time.deltaTime;
  if (!cached_transform_) cached_transform_ = transform();
  cached_transform_->SetLocalEulerAngles(cached_transform_->localEulerAngles() + speed * dt);
}

}  // namespace heist
