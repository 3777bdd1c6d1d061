/*
 * Keeps a component's state in flags and reaches the engine through the owning object. Without an
 * owner, enabling or disabling changes only the flag. With one, the engine is told that the tree
 * changed, and hooks run only if the object is active.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace heist {

Component::~Component() = default;

const FieldList& Component::Fields() {
  static const FieldList none;
  return none;
}

std::unique_ptr<Component> Component::Clone() const {
  std::unique_ptr<Component> copy = NewDefault();
  declaredFields().Copy(*this, *copy);
  // awoken_, started_ and live_ stay false, so the copy gets its own Awake and Start.
  copy->enabled_ = enabled_;
  return copy;
}

void Component::LoadFields(JsonFields& fields) {
  declaredFields().Load(fields, *this);
  OnFieldsLoaded(fields);
}

Transform* Component::transform() const { return owner_ ? &owner_->transform() : nullptr; }

Engine& Component::engine() const { return owner_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::Update() {
  // Once this is false, Engine::Lists leaves the component out of the update lists it builds.
  takes_update_ = false;
  if (owner_) owner_->engine().HookUnused();
}

void Component::LateUpdate() {
  takes_late_update_ = false;
  if (owner_) owner_->engine().HookUnused();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->engine().TreeChanged();
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (on) owner_->engine().WakeComponent(this);
  else if (live_) {
    // Cleared before the hook, so an OnDisable that enables the component again gets a new
    // OnEnable.
    live_ = false;
    OnDisable();
  }
}

void Component::StartCoroutine(Task task) { engine().tasks().Start(this, std::move(task), engine().time()); }

void Component::StopAllCoroutines() {
  if (owner_) engine().tasks().StopAll(this);
}

}  // namespace heist
