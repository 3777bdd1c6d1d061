/*
 * Steps a controller's current state through time, poses the object's subtree from the state's
 * clip, delivers clip events and follows transitions. A state change goes through Enter and then
 * WritePose, so the new pose shows without waiting for the next step. Advance keeps a fixed order:
 * time, pose, events, then at most one transition. Parameters share one name-to-float map, bools
 * as 0 or 1, checked against the controller's declarations once there is one. Receivers may call
 * back into the animator during a step; an entry counter and a held controller pointer let
 * SendEvents notice this and stop.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace heist {

namespace {
// currentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}

std::string Animator::Owner() const {
  return fmt::format("animator on '{}'{}", gameObject() ? gameObject()->name() : std::string("?"),
                     controller_ ? fmt::format(" ({})", controller_->name) : std::string());
}

// The set insert decides whether to log. Callers prefix their keys ("param:", "type:", "state:"),
// so different faults on one name are each reported.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  if (warned_.insert(key).second) Log::Warning("{}: {}", Owner(), message);
}

// Earlier values carry over only if no controller was held, and only for names the new one
// declares. With a declared default of 0, a float set to 2 beforehand starts at 2; replacing one
// controller with another starts from defaults. A null controller clears the parameters and leaves
// the animator idle.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  std::map<std::string, float, std::less<>> values;
  if (controller) {
    for (const AnimatorParameter& p : controller->parameters) values[p.name] = p.defaultValue;
    if (!controller_)
      for (const auto& [name, v] : params_)
        if (auto it = values.find(name); it != values.end()) it->second = v;
  }
  params_ = std::move(values);
  controller_ = std::move(controller);
  warned_.clear();
  // Stays -1 for a null controller or one without states; Advance and ClipOf both accept that as
  // "no state".
  state_ = -1;
  if (controller_ && !controller_->states.empty()) {
    Enter(controller_->defaultState, 0.0);
    WritePose();
  }
}

void Animator::Restart() {
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) params_.insert_or_assign(p.name, p.defaultValue);
  if (controller_->states.empty()) return;
  Enter(controller_->defaultState, 0.0);
  WritePose();
}

// Null means the caller must not touch the value. It is also null, without a warning, when there
// is no controller, so the setters and getters test controller_ first and then work on the raw
// map.
const AnimatorParameter* Animator::Declared(std::string_view name, AnimParamType type, const char* op) const {
  if (!controller_) return nullptr;
  int i = controller_->FindParameter(name);
  if (i < 0) {
    WarnOnce(fmt::format("param:{}", name), fmt::format("no parameter '{}'", name));
    return nullptr;
  }
  const AnimatorParameter& p = controller_->parameters[static_cast<size_t>(i)];
  if (p.type != type) {
    WarnOnce(fmt::format("type:{}", name),
             fmt::format("{} on '{}', which is a {} parameter", op, name, p.type == AnimParamType::Bool ? "bool" : "float"));
    return nullptr;
  }
  return &p;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!controller_ || Declared(name, AnimParamType::Bool, "SetBool"))
    params_.insert_or_assign(std::string(name), value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
  if (controller_ && !Declared(name, AnimParamType::Bool, "GetBool")) return false;
  auto it = params_.find(name);
  return it != params_.end() && it->second != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!controller_ || Declared(name, AnimParamType::Float, "SetFloat")) params_.insert_or_assign(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
  if (controller_ && !Declared(name, AnimParamType::Float, "GetFloat")) return 0.0f;
  auto it = params_.find(name);
  return it == params_.end() ? 0.0f : it->second;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// The start time is not clamped: 0.5 on a 2 second clip enters at 1.0 s. Events before that point
// are passed over, while one exactly on it is due at the next step. Playing the current state
// re-enters it.
void Animator::Play(std::string_view state, float normalized_time) {
  int s = controller_ ? controller_->FindState(state) : -1;
  if (s < 0) {
    WarnOnce(fmt::format("state:{}", state), fmt::format("Play: no state '{}'", state));
    return;
  }
  const AnimationClip* clip = controller_->ClipOf(s);
  Enter(s, clip ? static_cast<double>(normalized_time) * clip->length : 0.0);
  WritePose();
}

bool Animator::IsPlaying() const {
  if (!controller_ || !isActiveAndEnabled()) return false;
  const AnimationClip* clip = controller_->ClipOf(state_);
  return clip && clip->length > 0.0f && (clip->loop || state_time_ < clip->length);
}

const std::string& Animator::currentStateName() const {
  if (!controller_ || state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = controller_ ? controller_->ClipOf(state_) : nullptr;
  // Counts a state without a clip as finished, so an exit time of up to 1 passes at once and a
  // larger one never does.
  if (!clip || clip->length <= 0.0f) return controller_ && state_ >= 0 ? 1.0f : 0.0f;
  return static_cast<float>(state_time_ / clip->length);
}

// The counter moves even when a state re-enters itself, which comparing state_ would not reveal.
// Callers follow up with WritePose, which reads the state and time set here.
void Animator::Enter(int state, double state_time) {
  state_ = state;
  state_time_ = state_time;
  fresh_ = true;
  ++entries_;
}

void Animator::WritePose() {
  const AnimationClip* clip = controller_ ? controller_->ClipOf(state_) : nullptr;
  if (!clip || !gameObject()) return;
  std::vector<std::string> missing;
  clip->Apply(gameObject()->transform(), clip->ClipTime(state_time_), &missing);
  for (const std::string& path : missing)
    WarnOnce(fmt::format("path:{}/{}", clip->name, path),
             fmt::format("clip '{}' keys '{}', which is not in the object's subtree", clip->name, path));
}

// Needs a controller, which Advance has checked. False tells Advance to end the step; having
// nothing to send returns true.
bool Animator::SendEvents(double from, double to, bool include_from) {
  const AnimationClip* clip = controller_->ClipOf(state_);
  if (!clip || clip->events.empty()) return true;
  std::vector<AnimEventHit> hits;
  clip->EventsIn(from, to, include_from, hits);
  if (hits.empty()) return true;
  // Collected up front: a receiver may add components while it runs.
  std::vector<std::pair<Component*, AnimationEventReceiver*>> receivers;
  for (const auto& c : gameObject()->components())
    if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get(), r);
  unsigned entries = entries_;
  // The clip and the collected events belong to this controller, so it must stay alive until the
  // loop ends.
  auto keep_controller = controller_;  // a receiver may swap the controller out
  for (const AnimEventHit& hit : hits) {
    bool delivered = false;
    for (auto [comp, receiver] : receivers) {
      // Tested at delivery rather than at collection, so a receiver that an earlier one switched
      // off is skipped.
      if (comp->destroyed() || !comp->enabled()) continue;
      receiver->OnAnimationEvent(hit.event->method, hit.event->arg);
      delivered = true;
      // A receiver that changed the state, or switched this animator or its
      // object off, ends this step's events.
      if (entries != entries_ || controller_ != keep_controller || !isActiveAndEnabled() || destroyed()) return false;
    }
    if (!delivered)
      WarnOnce(fmt::format("event:{}", hit.event->method),
               fmt::format("event '{}' of clip '{}' has no receiver", hit.event->method, clip->name));
  }
  return true;
}

// The exit time is compared with unwrapped time: with 0.75 on a looping clip, the test keeps
// passing after three quarters of the first cycle. An empty condition list passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (t.exitTime && normalizedTime() < *t.exitTime) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameter& p = controller_->parameters[static_cast<size_t>(c.parameter)];
    auto it = params_.find(p.name);
    float v = it == params_.end() ? p.defaultValue : it->second;
    switch (c.op) {
      case AnimatorCondition::Op::Equals:
        if ((v != 0.0f) != (c.value != 0.0f)) return false;
        break;
      case AnimatorCondition::Op::Greater:
        // Strict, and written as a negation so that a NaN value fails the condition.
        if (!(v > c.value)) return false;
        break;
      case AnimatorCondition::Op::Less:
        if (!(v < c.value)) return false;
        break;
    }
  }
  return true;
}

bool Animator::TakeTransition() {
  const AnimatorTransition* taken = nullptr;
  for (const AnimatorTransition& t : controller_->transitions)
    if (t.from == AnimatorTransition::kAnyState && (t.to != state_ || t.canTransitionToSelf) && ConditionsHold(t)) {
      taken = &t;
      break;
    }
  // Reached only if no any-state transition matched. Here a state may lead back to itself without
  // canTransitionToSelf.
  if (!taken)
    for (const AnimatorTransition& t : controller_->transitions)
      if (t.from == state_ && ConditionsHold(t)) {
        taken = &t;
        break;
      }
  if (!taken) return false;
  Enter(taken->to, 0.0);
  WritePose();
  return true;
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
  // The factors multiply: 0.02 s at state speed 1.5 with a speed parameter of 2 moves the state by
  // 0.06 s.
  double step = static_cast<double>(seconds) * state.speed;
  if (state.speedParameter >= 0) {
    auto it = params_.find(controller_->parameters[static_cast<size_t>(state.speedParameter)].name);
    step *= it == params_.end() ? 0.0f : it->second;
  }
  if (!(step > 0.0)) step = 0.0;  // no reverse play; NaN steps count as none
  double from = state_time_;
  bool include_from = fresh_;
  state_time_ += step;
  // Cleared before events go out, because a receiver that calls Play sets it again for the state
  // it enters.
  fresh_ = false;
  WritePose();
  // After an interrupted step the transitions wait, so a state just entered by a receiver is not
  // left again in the same step.
  if (!SendEvents(from, state_time_, include_from)) return;
  TakeTransition();
}

void Animator::Awake() {
  // LoadAsset has logged the file and the fault when this fails; the
  // animator then stays idle.
  if (!controller_ && !controllerPath.empty())
    if (auto loaded = AnimatorController::LoadAsset(controllerPath)) SetController(std::move(loaded));
}

// The flag starts false, so the first enable does not restart anything; only an earlier OnDisable
// can request it.
void Animator::OnEnable() {
  if (std::exchange(rewind_, false)) Restart();
}

void Animator::OnDisable() { rewind_ = !keepStateOnDisable; }

void Animator::Update() { Advance(engine().time().deltaTime * speed); }

// A clone keeps a controller set at run time and its parameter values, not
// the state it is playing.
const FieldList& Animator::Fields() {
  static const FieldList fields("controller", &Animator::controllerPath, "speed", &Animator::speed,
                                "keepStateOnDisable", &Animator::keepStateOnDisable, &Animator::controller_,
                                &Animator::params_);
  return fields;
}

}  // namespace heist
