#pragma once
// Plays an AnimatorController on its object: keeps the parameter values,
// the current state and its time, writes the state's clip onto the real
// transforms of the object's subtree and sends the clip's events to the
// object's AnimationEventReceiver components.
//
// Each Update advances the state by the engine's scaled frame time times
// `speed` and the state's own speed (a time scale of 0 freezes it; there is
// no reverse play), then: writes the clip pose, sends the events passed in
// this step (an event at 0 fires on the first step of its state; looping
// clips fire theirs every cycle), and takes at most one transition,
// any-state ones first, then the current state's, in file order. The new
// state's pose is written at once. Properties a clip does not key keep
// whatever value they had, so game code may move the animated object itself
// as long as its clips key only descendants.
//
// Switching the animator or its object off and on again restarts it: the
// default state from its start, every parameter at its default (a screen
// that is shown again replays its entry animation). `keepStateOnDisable`
// keeps state and parameters instead.
//
// Prefab fields: "controller" (asset path without ".anim.json", loaded in
// Awake; a missing or bad file logs one line and leaves the animator idle),
// "speed" and "keepStateOnDisable".
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace heist {

class Animator : public ComponentOf<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  std::string controllerPath;
  float speed = 1.0f;
  bool keepStateOnDisable = false;

  // Starts the controller's default state with its parameter defaults.
  // Values set while no controller was loaded are kept when one arrives.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown names and type mismatches log once per animator and name.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at a normalized time of its clip; an unknown state
  // logs once and changes nothing.
  void Play(std::string_view state, float normalized_time = 0.0f);

  // Layer 0 plays a clip: the state has a clip that loops or has not reached
  // its end, and the animator is active and enabled.
  bool IsPlaying() const;
  // "" without a controller.
  const std::string& currentStateName() const;
  bool IsInState(std::string_view state) const { return controller_ && currentStateName() == state; }
  // Seconds in the state over the clip length (1 for a state without clip);
  // keeps growing past 1 for a clip played once.
  float normalizedTime() const;

  // One step of `seconds` of animation time; Update calls it.
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  static const FieldList& Fields();

 private:
  void Restart();
  void Enter(int state, double state_time);
  void WritePose();
  bool SendEvents(double from, double to, bool include_from);
  bool TakeTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  const AnimatorParameter* Declared(std::string_view name, AnimParamType type, const char* op) const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  std::string Owner() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, float, std::less<>> params_;
  int state_ = -1;
  double state_time_ = 0.0;
  bool fresh_ = true;       // the state has not stepped yet: events at its start time are due
  bool rewind_ = false;     // switched off since it last ran: restart when switched on
  unsigned entries_ = 0;    // counts state entries, so event receivers that jump are noticed
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace heist
