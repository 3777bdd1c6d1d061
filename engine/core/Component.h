#pragma once
// Base of every behaviour on a scene object. The engine calls the lifecycle
// hooks: Awake once when the object first becomes active in the hierarchy,
// OnEnable/OnDisable whenever it becomes active-and-enabled or stops being
// so, Start once before the first Update, Update and LateUpdate every frame,
// OnDestroy when a destroyed object is removed at the end of the frame.
#include "engine/core/FieldList.h"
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
  // Clone is the one way to copy: a fresh component plus its declared fields.
  Component(const Component&) = delete;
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

  // The copy Instantiate makes: a default component of the same type with
  // the declared fields and the enabled flag copied, belonging to no object
  // until added. References to other objects are kept as relative paths and
  // resolved again in the clone's Awake.
  std::unique_ptr<Component> Clone() const;
  // The registered type name used in prefab files.
  virtual std::string_view TypeName() const = 0;
  // This type's declared fields (see FieldList); none unless it declares some.
  virtual const FieldList& declaredFields() const { return Fields(); }
  static const FieldList& Fields();
  // Reads the declared fields from a prefab entry, then runs the type's
  // checks; wrong types and failed checks go to `fields`.
  void LoadFields(JsonFields& fields);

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
  // The component on the descendant at a child-name path ("a/b/c"), or none.
  template <typename T>
  T* FindComponent(std::string_view path) const;
  template <typename T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;

  // Runs the task at once up to its first wait, then once per frame until it
  // ends. Tasks stop when the object is deactivated or destroyed.
  void StartCoroutine(Task task);
  void StopAllCoroutines();

 protected:
  // A default component of the same type, for Clone.
  virtual std::unique_ptr<Component> NewDefault() const = 0;
  // Runs after the declared fields are read: checks and derived values.
  virtual void OnFieldsLoaded(JsonFields& fields) {}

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

// Implements TypeName and the clone and field hooks for a concrete component:
//   class Door : public ComponentOf<Door> { static constexpr const char* kTypeName = "Door"; };
// The fields are those of `Derived::Fields()` (see FieldList). `Base` lets a
// component derive from another component class.
template <typename Derived, typename Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::string_view TypeName() const override { return Derived::kTypeName; }
  const FieldList& declaredFields() const override { return Derived::Fields(); }

 protected:
  std::unique_ptr<Component> NewDefault() const override { return std::make_unique<Derived>(); }
};

}  // namespace heist

#include "engine/core/GameObject.h"
