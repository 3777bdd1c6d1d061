/*
 * Fades a pair of foot sprites by lowering their alpha as scene time passes since Init, then
 * deactivates the object. Calling Init again reuses a spent pair, since it restarts the clock and
 * reactivates the object.
 */
#include "game/chara/FootPrints.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/common.hpp>

namespace heist {

const FieldList& FootPrints::Fields() {
  static const FieldList fields("time", &FootPrints::time, &FootPrints::startTime);
  return fields;
}

void FootPrints::Init(const glm::quat&) {
  startTime = static_cast<float>(engine().time().timeSinceLevelLoad);
  gameObject()->SetActive(true);
}

void FootPrints::Update() {
  float elapsed = static_cast<float>(engine().time().timeSinceLevelLoad) - startTime;
  if (elapsed > time) {
    gameObject()->SetActive(false);
    return;
  }
  // With time 0.5, an elapsed 0.125 gives a = 0.25 and an alpha of 0.75. A time of zero or less
  // counts as fully faded, which avoids the division.
  float a = time > 0.0f ? glm::clamp(elapsed / time, 0.0f, 1.0f) : 1.0f;
  for (SpriteRenderer* foot : {LeftFoot, RightFoot})
    if (foot) foot->color = {1.0f, 1.0f, 1.0f, 1.0f - a};
}

}  // namespace heist
