#pragma once
// A named node of the scene tree: a transform, an active flag and owned
// components. Objects are created through the Engine (in a scene) or as
// detached templates that Instantiate copies.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace heist {

class Component;
class Engine;
class Scene;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);
  // The scene of the root of this object's tree; none for templates.
  Scene* scene() const;
  bool destroyed() const { return destroyed_; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
  }
  // The component on the descendant at a child-name path ("a/b/c", as
  // Transform::Find reads it), or none when the path or the component is missing.
  template <typename T>
  T* FindComponent(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_ && !IsTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& c : transform_.children())
      if (T* t = c->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }

  // Engine side.
  void UpdateActiveState();  // recomputes activeInHierarchy and sends the hooks
  void MarkDestroyed();      // this object, its components and its subtree
  void SetScene(Scene* scene) { scene_ = scene; }
  void RemoveComponent(Component* component);  // frees it; hooks are the caller's
  bool IsTemplate() const;   // not under any scene

 private:
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_ && !IsTemplate()) return;
    GetComponents(out);
    for (const auto& c : transform_.children()) c->CollectInChildren(out, include_inactive);
  }
  void Activate();
  void Deactivate();
  void UpdateChildren();

  Engine* engine_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;  // set on roots only
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroyed_ = false;
};

}  // namespace heist

// Component's lookups need the complete GameObject.
namespace heist {

template <typename T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <typename T>
T* Component::FindComponent(std::string_view path) const {
  return owner_ ? owner_->FindComponent<T>(path) : nullptr;
}
template <typename T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return owner_ ? owner_->GetComponentInChildren<T>(include_inactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool include_inactive) const {
  return owner_ ? owner_->GetComponentsInChildren<T>(include_inactive) : std::vector<T*>{};
}

}  // namespace heist
