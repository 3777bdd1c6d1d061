#pragma once
// Drives "EffectCheck": a row of stands, each showing one particle effect
// again and again, a runner the play camera follows round a loop, and the
// buttons' actions (spawn one effect, the clear's screen effects, the 2D
// screen effects, the camera shots and the camera switch). The scene
// builder fills the references.
#include "engine/core/Component.h"
#include "game/app/KUpdater.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace heist {

class BirdViewCamera;
class Effect2D;
class EffectEvent;
class GameObject;
class ScreenEffect;
class TopViewCamera;
class Transform;

class EffectCheck : public ComponentOf<EffectCheck, KUpdater> {
 public:
  static constexpr const char* kTypeName = "EffectCheck";

  static constexpr std::array<const char*, 5> kParticlePaths = {"effect/guard_pop", "effect/item_sparkle",
                                                                "effect/dust", "effect/spark", "effect/clear_confetti"};
  static constexpr int32_t kShowcaseSteps = 120;    // each stand fires once in this many steps
  static constexpr int32_t kLapSteps = 600;         // the runner's loop
  static constexpr float kRunAheadSeconds = 0.25f;  // of the first showing

  TopViewCamera* top = nullptr;
  BirdViewCamera* bird = nullptr;
  Effect2D* effect2d = nullptr;
  ScreenEffect* screen = nullptr;
  Transform* runner = nullptr;
  std::vector<EffectEvent*> stands;  // stand i shows effect i

  void SpawnParticle(int index);
  void ToggleScreenEffect();
  void StartEffect2D(std::string_view name);
  // Shows the other of the two play cameras.
  void SwitchCamera();
  // The clear's camera move; again: back to following.
  void ClearShot();
  // A fixed event shot; again: blend back to following over 30 frames.
  void EventShot();

  bool screenEffectOn() const { return screen_on_; }
  int32_t steps() const { return step_cnt_; }

 protected:
  void UpdateOne() override;

 private:
  static void RunAhead(GameObject& effect, float seconds);

  int32_t step_cnt_ = 0;
  bool screen_on_ = false;
  bool clear_shot_ = false;
  bool event_shot_ = false;
};

}  // namespace heist
