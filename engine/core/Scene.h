/*
 * Owns its root objects, and hands ownership in and out through AddRoot and ReleaseRoot; a deeper
 * object belongs to its parent instead.
 */
#pragma once
// A loaded scene: a name and its root objects in scene order.
#include <memory>
#include <string>
#include <vector>

namespace heist {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }

  std::vector<GameObject*> GetRootGameObjects() const;
  // Counts destroyed roots that are still listed, which GetRootGameObjects leaves out, so the two
  // can differ.
  int rootCount() const { return static_cast<int>(roots_.size()); }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  void AddRoot(std::unique_ptr<GameObject> obj, int index = -1);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* obj);
  int RootIndex(const GameObject* obj) const;
  void MoveRoot(GameObject* obj, int index);

 private:
  std::string name_;
  int handle_;
  // Stays false while SceneManager fills a scene during a load, and is raised before the roots'
  // active state is updated.
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace heist
