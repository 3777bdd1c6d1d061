#pragma once
// The engine context every component reaches through engine(): time,
// input, scenes, tasks, the main-thread dispatcher, object creation and
// destruction, and the frame itself. One frame runs, in order: scene loads
// that are due; dispatcher actions (finished loads, web responses);
// pre-update hooks; Start of new components; Update; tasks; LateUpdate;
// post-late-update and render hooks; deferred destruction.
#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TaskRunner.h"
#include "engine/core/Time.h"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace heist {

class Component;
class GameObject;
class Scene;
class Transform;

class Engine {
 public:
  enum class Phase { PreUpdate, PostLateUpdate, Render, EndOfFrame };

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // This engine's process state: data dir, asset root, language, launch
  // options, quit flag, link opener.
  Application& application() { return application_; }
  const Application& application() const { return application_; }
  Time& time() { return time_; }
  Input& input() { return input_; }
  Dispatcher& dispatcher() { return dispatcher_; }
  SceneManager& scenes() { return scenes_; }
  TaskRunner& tasks() { return tasks_; }

  // A new object under `parent`, or a root of the active scene.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  GameObject* CreateGameObjectIn(Scene& scene, std::string name);
  // An object in no scene: a template for Instantiate, never updated.
  std::unique_ptr<GameObject> CreateDetached(std::string name);

  // Deep copy of `original` and its subtree under `parent` (or a root of the
  // active scene); Awake/OnEnable run before it returns when it is active.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

  // Removed at the end of the frame; OnDisable/OnDestroy run then.
  void Destroy(GameObject* obj);
  void Destroy(Component* component);
  // Destroy, and take the object out of its parent or scene at once.
  void DestroyAndDetach(GameObject* obj);

  // First active object of that name in any scene, or none.
  GameObject* Find(std::string_view name);
  // That object's component of type T, or none.
  template <typename T>
  T* FindComponent(std::string_view name) {
    GameObject* obj = Find(name);
    return obj ? obj->GetComponent<T>() : nullptr;
  }

  void Frame(float unscaled_dt);
  // Lockstep: each frame first waits for the work worker threads promised
  // (web transfers), so a scripted run meets every result on the frame
  // after it was asked for, on any machine and under any load. Off in
  // normal play, where a frame never waits on the network. A promise
  // still open after `wait` (past the web client's own time-outs) is a
  // fault: it is logged and the run goes on without lockstep.
  void SetLockstep(bool on, std::chrono::milliseconds wait = std::chrono::seconds(45)) {
    lockstep_ = on;
    lockstep_wait_ = wait;
  }
  bool lockstep() const { return lockstep_; }
  void SendApplicationFocus(bool focus);
  // Unloads everything with the usual destruction hooks.
  void Shutdown();

  int AddFrameHook(Phase phase, std::function<void()> hook);
  void RemoveFrameHook(int id);

  // Services of the engine layers (renderer, audio, web client ...), by type.
  template <typename T>
  T* Service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <typename T>
  void SetService(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
  }

  // Active-and-enabled components of type T in frame order (scene order,
  // hierarchy pre-order, component order). The list is kept between frames
  // and made again only after the tree changes.
  template <typename T>
  std::vector<T*> ActiveComponents() {
    std::vector<T*> out;
    for (const Tagged& t : ActiveByKind(&KindOf<T>)) out.push_back(static_cast<T*>(t.component));
    return out;
  }
  // The same for a query that sorts components into kinds (>= 0; < 0 leaves
  // a component out): each entry carries the kind `classify` gave it. The
  // list stays valid until the tree next changes.
  struct Tagged {
    Component* component;
    int kind;
  };
  using Classifier = int (*)(const Component*);
  const std::vector<Tagged>& ActiveByKind(Classifier classify);

  // Goes up whenever objects, components, their order, activation or
  // enabled flags change; caches built from the tree compare it.
  uint64_t treeVersion() const { return tree_version_; }

 private:
  friend class Component;
  friend class GameObject;
  friend class Scene;
  friend class Transform;

  // What the frame loop visits, taken once per phase: a phase keeps its
  // list while hooks change the tree, as a fresh walk at its start would.
  struct FrameLists {
    std::vector<Component*> all;
    std::vector<Component*> update;  // of `all`, those whose type takes Update
    std::vector<Component*> late;    // and LateUpdate
  };

  template <typename T>
  static int KindOf(const Component* c) {
    return dynamic_cast<const T*>(c) ? 0 : -1;
  }

  // Object-model internals used by GameObject, Component and Transform.
  void WakeComponent(Component* c);
  void SleepComponent(Component* c);
  void Reparent(GameObject* obj, Transform* new_parent);
  void TreeChanged() { ++tree_version_; }
  // A component reached a base hook it does not take; the lists drop it.
  void HookUnused() { hooks_stale_ = true; }

  // Active-and-enabled components in scene order, hierarchy pre-order,
  // component order.
  void CollectComponents(std::vector<Component*>& out);
  std::shared_ptr<const FrameLists> Lists();

  void RunHooks(Phase phase);
  void StartPending();
  void FlushDestroyed();
  void ForgetTrees(const std::vector<std::unique_ptr<GameObject>>& trees);
  void PlaceInstance(std::unique_ptr<GameObject> clone, Transform* parent);

  // First: the members below may read it while they are built.
  Application application_;
  Time time_;
  Input input_;
  Dispatcher dispatcher_;
  bool lockstep_ = false;
  std::chrono::milliseconds lockstep_wait_{0};
  TaskRunner tasks_;
  SceneManager scenes_;
  std::vector<GameObject*> pending_destroy_;
  std::vector<Component*> pending_destroy_components_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  struct Hook {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int next_hook_ = 1;
  uint64_t tree_version_ = 1;
  uint64_t lists_version_ = 0;
  bool hooks_stale_ = false;
  bool start_due_ = true;  // some live component may not have had Start yet
  std::shared_ptr<const FrameLists> lists_;
  struct KindCache {
    uint64_t version = 0;
    std::vector<Tagged> list;
  };
  std::map<Classifier, KindCache> kinds_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace heist
