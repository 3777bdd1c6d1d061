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
  if (active_in_hierarchy_ && !destroyed_) engine_->WakeComponent(c);
  return c;
}

void GameObject::RemoveComponent(Component* component) {
  std::erase_if(components_, [&](const auto& p) { return p.get() == component; });
}

void GameObject::UpdateActiveState() {
  const Transform* p = transform_.parent();
  bool now = active_self_ && !destroyed_ &&
             (p ? p->gameObject().active_in_hierarchy_ : (scene_ != nullptr && scene_->isLoaded()));
  if (now == active_in_hierarchy_) {
    return;
  }
  active_in_hierarchy_ = now;
  if (now) Activate();
  else Deactivate();
}

void GameObject::Activate() {
  // Index loops: a hook may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) engine_->WakeComponent(components_[i].get());
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->UpdateActiveState();
}

void GameObject::Deactivate() {
  for (size_t i = 0; i < components_.size(); ++i) engine_->SleepComponent(components_[i].get());
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->UpdateActiveState();
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  for (auto& c : components_) c->destroyed_ = true;
  for (const auto& c : transform_.children()) c->MarkDestroyed();
}

}  // namespace heist
