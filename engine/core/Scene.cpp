/*
 * Keeps a scene's roots in order in the vector that owns them. Adding or releasing a root also
 * updates its scene pointer and tells the engine that the tree changed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace heist {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    if (!r->destroyed()) out.push_back(r.get());
  return out;
}

void Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
  obj->SetScene(this);
  obj->engine().TreeChanged();
  // An index of -1 or one past the count appends; an index equal to the count inserts at the end.
  if (index < 0 || index > rootCount()) roots_.push_back(std::move(obj));
  else roots_.insert(roots_.begin() + index, std::move(obj));
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == obj; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  owned->SetScene(nullptr);
  owned->engine().TreeChanged();
  return owned;
}

int Scene::RootIndex(const GameObject* obj) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == obj) return static_cast<int>(i);
  return -1;
}

void Scene::MoveRoot(GameObject* obj, int index) {
  auto owned = ReleaseRoot(obj);
  if (!owned) return;
  // Clamped after the release, so the count leaves the object out: with three roots, index 5
  // becomes 2, the last place.
  index = std::clamp(index, 0, rootCount());
  AddRoot(std::move(owned), index);
}

}  // namespace heist
