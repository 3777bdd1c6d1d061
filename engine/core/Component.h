#pragma once
// Base of every behaviour on a scene object. The engine calls the lifecycle
// hooks: Awake once when the object first becomes active in the hierarchy,
// OnEnable/OnDisable whenever it becomes active-and-enabled or stops being
// so, Start once before the first Update, Update and LateUpdate every frame,
// OnDestroy when a destroyed object is removed at the end of the frame.
#include "engine/core/JsonFields.h"
#include "engine/core/Task.h"

#include <memory>
#include <string_view>
#include <vector>

namespace heist {

class Engine;
class GameObject;
class Transform;

class Component {
 public:
  Component() = default;
  // Copies only the enabled flag: a clone belongs to no object until added.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A type that does not override these is not called for them again: the
  // base versions tell the engine so the first time they run. An override
  // need not (and should not) call them.
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focus) {}

  // Deep copy used by Instantiate; references to other objects are kept as
  // relative paths and resolved again in the clone's Awake.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // The registered type name used in prefab files.
  virtual std::string_view TypeName() const = 0;
  // Reads this type's fields from a prefab entry; wrong types go to `fields`.
  virtual void LoadFields(JsonFields& fields) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  Engine& engine() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;

  // Runs the task at once up to its first wait, then once per frame until it
  // ends. Tasks stop when the object is deactivated or destroyed.
  void StartCoroutine(Task task);
  void StopAllCoroutines();

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered without a matching OnDisable
  bool destroyed_ = false;
  bool takes_update_ = true;       // cleared when the base Update runs
  bool takes_late_update_ = true;  // and LateUpdate
};

// Implements Clone and TypeName for a concrete component:
//   class Door : public ComponentOf<Door> { static constexpr const char* kTypeName = "Door"; };
// `Base` lets a component derive from another component class.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  std::string_view TypeName() const override { return Derived::kTypeName; }
};

}  // namespace heist

#include "engine/core/GameObject.h"
