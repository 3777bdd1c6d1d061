#pragma once
// Position, rotation and scale of a scene object, and its place in the
// hierarchy. Children are owned by their parent's transform in sibling
// order. Euler angles are degrees applied to a vector in the order Z, X, Y
// (so a rotation of +90 about +Y turns +Z into +X).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace heist {

class GameObject;

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

class Transform {
 public:
  explicit Transform(GameObject* owner);
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }
  Transform* root();

  // Re-parents under `parent` (nullptr: a root of the object's scene).
  // With `world_position_stays` the world pose is kept.
  void SetParent(Transform* parent, bool world_position_stays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  // Child by name ("a"), path ("a/b") or with ".." for the parent; none if absent.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* other) const;

  const glm::vec3& localPosition() const { return local_position_; }
  const glm::quat& localRotation() const { return local_rotation_; }
  const glm::vec3& localScale() const { return local_scale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 localEulerAngles() const { return EulerFromQuat(local_rotation_); }
  void SetLocalEulerAngles(const glm::vec3& deg);

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetEulerAngles(const glm::vec3& deg) { SetRotation(QuatFromEuler(deg)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;  // world +Z of this object
  glm::vec3 right() const;    // world +X
  glm::vec3 up() const;       // world +Y
  // Turns +Z towards `target` with +Y as close to `world_up` as possible.
  void LookAt(const glm::vec3& target, const glm::vec3& world_up = {0, 1, 0});

  glm::mat4 localToWorldMatrix() const { return World().matrix; }
  // Changes whenever the world pose may have changed (this transform, an
  // ancestor or the parent link moved); equal readings mean the same world
  // matrix, so a value derived from it can be kept until the reading moves.
  // Reading brings the kept pose up to date: only a kept pose that goes
  // stale is counted.
  uint64_t version() const {
    if (!world_.valid) (void)World();
    return version_;
  }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  // Ownership of children; used by the engine's scene and template code.
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
  std::unique_ptr<GameObject> ReleaseChild(Transform* child);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  // The world pose, kept until this transform or an ancestor moves: rays
  // and renderers ask for it many times a frame.
  struct WorldCache {
    glm::mat4 matrix{1.0f};
    glm::mat4 inverse{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool valid = false;
    bool inverse_valid = false;
  };

  glm::mat4 LocalMatrix() const;
  const WorldCache& World() const;
  // Drops the cached pose here and below. A valid cache implies valid
  // caches all the way up, so a subtree already invalid is left alone.
  void Moved();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  mutable WorldCache world_;
  uint64_t version_ = 0;  // bumped when world_ goes from valid to stale
};

}  // namespace heist
