#pragma once
// Loads scenes by name, singly (replacing every other scene but the one of
// objects that survive loads) or additively, at once on the next frame or
// asynchronously with held activation. A scene is built by a registered
// builder of that name, else read from "scenes/<name>.scene.json" under the
// asset root.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heist {

class Engine;
class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone = false;
  bool failed = false;
  float progress = 0.0f;  // stops at 0.9 while activation is held
  bool allowSceneActivation = true;
  std::function<void()> completed;  // called once on the main thread when done
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&, Scene&)>;
  static void RegisterBuilder(std::string name, Builder builder);
  static bool HasBuilder(std::string_view name);
  // Whether a scene of that name can be loaded (builder or file under this
  // engine's asset root).
  bool Exists(std::string_view name) const;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  Scene* GetActiveScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  Scene* GetSceneByName(std::string_view name) const;
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene* GetSceneAt(int index) const;
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& persistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject* obj);

  // An empty loaded scene, made active when it is the first.
  Scene* CreateScene(const std::string& name);
  // Applies due loads and unloads; the engine calls it once per frame.
  void ProcessPending();
  // Destroys every scene's objects (engine shutdown).
  void UnloadAll();

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    bool unload;
    std::shared_ptr<AsyncOperation> op;
  };
  bool Apply(Pending& p);
  // Root objects of "scenes/<name>.scene.json"; false (logged) when it is unreadable.
  bool ReadSceneFile(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out);
  void Unload(Scene* scene);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  int next_handle_ = 1;
};

}  // namespace heist
