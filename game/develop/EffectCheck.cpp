/*
 * One step counter drives both the runner's loop and the firing of the stands, so the show repeats
 * the same way on each run. The buttons' actions work beside it on references that the scene
 * builder fills in, and an action whose reference is null does nothing. The camera shots and the
 * screen effects are toggles whose state is kept here.
 */
#include "game/develop/EffectCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"
#include "game/camera/BirdViewCamera.h"
#include "game/camera/TopViewCamera.h"
#include "game/effect/Effect2D.h"
#include "game/effect/EffectEvent.h"
#include "game/effect/ScreenEffect.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

void EffectCheck::UpdateOne() {
  ++step_cnt_;
  if (runner) {
    // The remainder is taken before the division, so the angle stays within one turn however long
    // the scene runs. At step 150 it is a quarter turn and the runner stands at x 3, z -1.
    float a = glm::two_pi<float>() * static_cast<float>(step_cnt_ % kLapSteps) / static_cast<float>(kLapSteps);
    runner->SetPosition({3.0f * std::sin(a), 0.0f, -1.0f + 2.5f * std::cos(a)});
  }
  // Staggered, so some effect is always under way whenever one looks.
  const int32_t n = static_cast<int32_t>(stands.size());
  for (int32_t i = 0; i < n; ++i) {
    // Five stands give phases 0, 24, 48, 72 and 96. Stand 4 therefore fires at step 24, stand 1 at
    // step 96 and stand 0 at step 120: after the first step, one stand every 24 steps.
    int32_t phase = kShowcaseSteps * i / std::max<int32_t>(n, 1);
    EffectEvent* stand = stands[static_cast<size_t>(i)];
    if (step_cnt_ == 1) {
      stand->Particle(i);
      // The first picture already shows every effect under way.
      if (!stand->instance_list.empty()) RunAhead(*stand->instance_list.back(), kRunAheadSeconds);
    } else if ((step_cnt_ + phase) % kShowcaseSteps == 0) {
      stand->Particle(i);
    }
  }
}

// Advances in frame-sized slices, about fifteen for a quarter of a second, instead of one large
// step.
void EffectCheck::RunAhead(GameObject& effect, float seconds) {
  constexpr float kDt = 1.0f / 60.0f;
  for (ParticleEmitter* e : effect.GetComponentsInChildren<ParticleEmitter>())
    for (float t = 0.0f; t < seconds; t += kDt) e->system().Step(kDt, e->transform()->position());
}

void EffectCheck::SpawnParticle(int index) {
  if (index >= 0 && index < static_cast<int>(stands.size())) stands[static_cast<size_t>(index)]->Particle(index);
}

void EffectCheck::ToggleScreenEffect() {
  if (!screen) return;
  screen_on_ = !screen_on_;
  screen->SetEnableCamera(screen_on_);
  screen->SetEnablePaper(screen_on_);
}

void EffectCheck::StartEffect2D(std::string_view name) {
  if (effect2d) effect2d->StartEffect(name);
}

// Reads the state from the objects themselves and turns one camera off before the other goes on.
// If both are off, nothing changes.
void EffectCheck::SwitchCamera() {
  if (!top || !bird) return;
  GameObject& t = *top->gameObject();
  GameObject& b = *bird->gameObject();
  if (t.activeSelf()) {
    t.SetActive(false);
    b.SetActive(true);
  } else if (b.activeSelf()) {
    b.SetActive(false);
    t.SetActive(true);
  }
}

void EffectCheck::ClearShot() {
  if (!top) return;
  clear_shot_ = !clear_shot_;
  if (clear_shot_) {
    top->StartZoom(TopViewCamera::ZoomFar, TopViewCamera::ZoomNear, 30);
    top->StartAreaScale(1.0f, 0.0f, 30);
    top->StartOffsetPosHeight(0.0f, -15.0f, 30);
    top->StartOffsetAtHeight(0.0f, 1.5f, 30);
  } else {
    // Zoom length 0, the same call the scene builder uses to set the camera up, drops the shot
    // without a blend.
    top->StartZoom(TopViewCamera::ZoomFar, TopViewCamera::ZoomFar, 0);
    if (runner) top->ResetPos(runner->position());
  }
}

void EffectCheck::EventShot() {
  if (!top) return;
  event_shot_ = !event_shot_;
  if (event_shot_)
    top->SetEventMode({6.0f, 9.0f, -10.0f}, {0.0f, 0.0f, 2.0f});
  else
    top->SetAutoMode(30);
}

}  // namespace heist
