#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace heist {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

bool GameObject::IsTemplate() const { return scene() == nullptr; }

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  UpdateActiveState();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  engine_->TreeChanged();
  if (active_in_hierarchy_ && !destroyed_) engine_->WakeComponent(c);
  return c;
}

void GameObject::RemoveComponent(Component* component) {
  std::erase_if(components_, [&](const auto& p) { return p.get() == component; });
  engine_->TreeChanged();
}

void GameObject::UpdateActiveState() {
  const Transform* p = transform_.parent();
  bool now = active_self_ && !destroyed_ &&
             (p ? p->gameObject().active_in_hierarchy_ : (scene_ != nullptr && scene_->isLoaded()));
  if (now == active_in_hierarchy_) {
    return;
  }
  active_in_hierarchy_ = now;
  engine_->TreeChanged();
  if (now) Activate();
  else Deactivate();
}

void GameObject::Activate() {
  // Index loop: a hook may add components.
  for (size_t i = 0; i < components_.size(); ++i) engine_->WakeComponent(components_[i].get());
  UpdateChildren();
}

void GameObject::Deactivate() {
  for (size_t i = 0; i < components_.size(); ++i) engine_->SleepComponent(components_[i].get());
  UpdateChildren();
}

void GameObject::UpdateChildren() {
  // A child's hook may move or detach it (or a sibling) mid-walk, which would
  // shift an index walk past the next sibling. Walk the children there now;
  // those that left already took the state of their new place, and children
  // added meanwhile took it when they were adopted.
  if (transform_.children().empty()) return;
  std::vector<GameObject*> kids;
  kids.reserve(transform_.children().size());
  for (const auto& c : transform_.children()) kids.push_back(c.get());
  for (GameObject* k : kids)
    if (k->transform_.parent() == &transform_) k->UpdateActiveState();
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  engine_->TreeChanged();
  for (auto& c : components_) c->destroyed_ = true;
  for (const auto& c : transform_.children()) c->MarkDestroyed();
}

}  // namespace heist
