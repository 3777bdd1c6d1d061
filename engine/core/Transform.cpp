/*
 * Holds each object's local position, rotation and scale, and derives world values from them
 * through the parent chain. World fills a cache on demand, parents first, and Moved marks it stale
 * for the whole subtree, so code that changes a local value or parent_ must call Moved. A
 * transform owns its children's GameObjects; AdoptChild and ReleaseChild pass that ownership along
 * and report the tree change. World setters convert into the parent's space and then go through
 * the local setters.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace heist {

glm::quat QuatFromEuler(const glm::vec3& deg) {
  glm::vec3 r = glm::radians(deg);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // Z first, then X, then Y
}

glm::vec3 EulerFromQuat(const glm::quat& qin) {
  // Inverse of QuatFromEuler (R = Ry * Rx * Rz); angles in [0, 360).
  glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
  // m[col][row]; for Ry*Rx*Rz, element (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the element slightly past 1, where asin would return NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The limit is a pitch of about 89.2 degrees. Beyond it both atan2 arguments for y and z come
  // close to zero and the angles would be noise.
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all the remaining turn into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    d[i] = std::fmod(d[i], 360.0f);
    // Brings negative angles into range, so -90 becomes 270. The next line turns values just under
    // 360 into 0, so a tiny negative angle does not read as a full turn.
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 359.9999f) d[i] = 0.0f;
  }
  return d;
}

Transform::Transform(GameObject* owner) : owner_(owner) {}
Transform::~Transform() = default;

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &children_[static_cast<size_t>(index)]->transform();
}

// Follows a slash-separated path one part at a time: "../Door" goes to the parent, then to its
// first child named Door. Empty parts and "." are skipped, so an empty path returns this
// transform. A missing name, or ".." above a root, gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      cur = cur->parent_;
      continue;
    }
    const Transform* next = nullptr;
    for (const auto& c : cur->children_)
      if (c->name() == part) {
        next = &c->transform();
        break;
      }
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  // A root's order is kept by its scene; without a scene there are no siblings and the answer is
  // 0.
  if (!parent_) return owner_->scene() ? owner_->scene()->RootIndex(owner_) : 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    if (owner_->scene()) owner_->scene()->MoveRoot(owner_, index);
    return;
  }
  auto& sib = parent_->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& p) { return p.get() == owner_; });
  if (it == sib.end()) return;
  auto self = std::move(*it);
  sib.erase(it);
  // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Clamping
  // keeps the insert within the shortened list.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, std::move(self));
  owner_->engine().TreeChanged();
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  Transform& t = child->transform();
  t.parent_ = this;
  // The cached world values were worked out without this parent, so the child and all below it go
  // stale.
  t.Moved();
  owner_->engine().TreeChanged();
  if (index < 0 || index > childCount()) children_.push_back(std::move(child));
  else children_.insert(children_.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> Transform::ReleaseChild(Transform* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& p) { return &p->transform() == child; });
  if (it == children_.end()) return nullptr;
  // Ownership passes to the caller; dropping the returned pointer destroys the object and its
  // subtree.
  auto owned = std::move(*it);
  children_.erase(it);
  owned->transform().parent_ = nullptr;
  owned->transform().Moved();
  owner_->engine().TreeChanged();
  return owned;
}

void Transform::SetParent(Transform* new_parent, bool world_position_stays) {
  // Nothing to do when the parent stays the same, except for an object with neither parent nor
  // scene, which still goes on to Reparent.
  if (new_parent == parent_ && (new_parent || owner_->scene())) return;
  if (new_parent && new_parent->IsChildOf(this)) return;  // would make a cycle
  // Read before Reparent, because afterwards the same local values are measured from another
  // parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  owner_->engine().Reparent(owner_, new_parent);
  if (world_position_stays) {
    SetPosition(wp);
    SetRotation(wr);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    glm::vec3 s;
    // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. An axis
    // where the parent is 0 cannot be divided, so it takes the world value as it is.
    for (int i = 0; i < 3; ++i) s[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
    SetLocalScale(s);
  }
}

// Applied to a point, this scales first, then rotates, then translates.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  // Setting the same value again leaves the caches and version_ of the whole subtree alone.
  if (p == local_position_) return;
  local_position_ = p;
  Moved();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalizing stops rounding errors from building up when rotations are multiplied over many
  // frames.
  local_rotation_ = glm::normalize(q);
  Moved();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == local_scale_) return;
  local_scale_ = s;
  Moved();
}

void Transform::SetLocalEulerAngles(const glm::vec3& deg) {
  local_rotation_ = QuatFromEuler(deg);
  Moved();
}

// World validates a parent before its child, so no valid cache lies below a stale one and the
// early return misses nothing. version_ therefore rises once per stale spell: several moves with
// no World call between them count as one.
void Transform::Moved() {
  // A stale cache was counted when it went stale, and so were all below it.
  if (!world_.valid) return;
  ++version_;
  world_.valid = false;
  world_.inverse_valid = false;
  for (const auto& c : children_) c->transform().Moved();
}

const Transform::WorldCache& Transform::World() const {
  if (world_.valid) return world_;
  if (parent_) {
    const WorldCache& p = parent_->World();
    world_.matrix = p.matrix * LocalMatrix();
    world_.rotation = p.rotation * local_rotation_;
    // Scales multiply axis by axis without regard to rotation, so under a rotated parent with
    // uneven scale this only approximates what the matrix does.
    world_.scale = p.scale * local_scale_;
  } else {
    world_.matrix = LocalMatrix();
    world_.rotation = local_rotation_;
    world_.scale = local_scale_;
  }
  world_.valid = true;
  // The inverse belongs to the old matrix; worldToLocalMatrix computes a new one only when it is
  // asked for.
  world_.inverse_valid = false;
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  const WorldCache& w = World();
  if (!w.inverse_valid) {
    world_.inverse = glm::inverse(w.matrix);
    world_.inverse_valid = true;
  }
  return world_.inverse;
}

glm::vec3 Transform::position() const {
  if (!parent_) return local_position_;
  // The local position is a point in the parent's space, so the parent's matrix is enough and this
  // transform's own cache is not filled.
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(local_position_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::rotation() const { return World().rotation; }

void Transform::SetRotation(const glm::quat& world) {
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const { return World().scale; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& world_up) {
  glm::vec3 dir = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = world_up;
  // An up vector parallel to the view direction leaves the roll undefined. Looking straight up
  // with up (0, 1, 0) switches to the Z axis instead.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // The left-handed variant points +Z at the target, which matches forward().
  SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
// Directions are only rotated, so they keep their length; points also take scale and translation
// from the full matrix.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

}  // namespace heist
