/*
 * Queues load and unload requests and carries them out in ProcessPending, so a scene is not torn
 * down inside the call that asked for it. Each entry goes through Apply, which unloads a scene,
 * builds one from a builder or file, or reports that it must wait. Finished entries then leave the
 * queue before their callbacks run. scenes_ owns the loaded scenes, while active_ is a borrowed
 * pointer that Unload must clear or move on. The persistent scene is held apart, so a Single load
 * does not unload it.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/FileService.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace heist {
namespace {

// Created on first use, so a builder registered during static initialization finds the map ready.
// std::less<> lets a string_view be looked up without building a string.
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
  static std::map<std::string, SceneManager::Builder, std::less<>> b;
  return b;
}

std::string ScenePath(const std::string& asset_root, std::string_view name) {
  return asset_root + "/scenes/" + std::string(name) + ".scene.json";
}

// The name is pasted into a file path, so an empty name, a slash or ".." is turned down before the
// disk is asked.
bool SafeSceneName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

}  // namespace

void SceneManager::RegisterBuilder(std::string name, Builder builder) {
  // A second builder under the same name replaces the first.
  Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::HasBuilder(std::string_view name) { return Builders().find(name) != Builders().end(); }

bool SceneManager::Exists(std::string_view name) const {
  if (HasBuilder(name)) return true;
  std::error_code ec;
  // The error_code overload makes a file system error count as "not there" instead of throwing.
  return SafeSceneName(name) &&
         std::filesystem::is_regular_file(ScenePath(engine_.application().assetRoot(), name), ec);
}

// The persistent scene takes handle 0; next_handle_ starts at 1, so created and loaded scenes do
// not share it.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", 0)) {
  persistent_->SetLoaded(true);
}

SceneManager::~SceneManager() = default;

Scene* SceneManager::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, next_handle_++));
  Scene* s = scenes_.back().get();
  s->SetLoaded(true);
  if (!active_) active_ = s;
  return s;
}

bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  active_ = scene;
  return true;
}

// Names may repeat after additive loads; the earliest one still loaded wins, and that is also the
// one an unload by name removes.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
  if (index < 0 || index >= sceneCount()) return nullptr;
  return scenes_[static_cast<size_t>(index)].get();
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
  // Only roots can change scene, so asking for a child keeps its whole tree, from the topmost
  // parent down.
  Transform* root = obj->transform().root();
  GameObject& r = root->gameObject();
  Scene* from = r.scene();
  if (!from || from == persistent_.get()) return;
  auto owned = from->ReleaseRoot(&r);
  persistent_->AddRoot(std::move(owned));
  // The kept scene is always loaded; the one left may still be being built.
  r.UpdateActiveState();
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  // Nobody receives this operation, but Apply and ProcessPending use op on every entry without a
  // null check.
  pending_.push_back({name, mode, false, std::make_shared<AsyncOperation>()});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({name, mode, false, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({name, LoadSceneMode::Additive, true, op});
  return op;
}

void SceneManager::ProcessPending() {
  // In request order; a load whose activation is held holds back the rest.
  size_t done = 0;
  // The size is read again on each pass, so requests queued by hooks during Apply are handled in
  // this same call.
  for (; done < pending_.size(); ++done) {
    // Hooks that Apply runs (Awake, OnEnable, OnDisable) may queue more
    // requests, which can move the list: work on a copy of the entry.
    Pending current = pending_[done];
    if (!Apply(current)) break;
  }
  // Finished entries are moved out before any callback runs, so a callback can queue requests
  // freely; those wait for the next call.
  auto finished = std::vector<Pending>(std::make_move_iterator(pending_.begin()),
                                       std::make_move_iterator(pending_.begin() + static_cast<long>(done)));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(done));
  for (auto& p : finished) {
    // A failed request ends here too, with isDone set and progress at 1, so a caller has to look
    // at failed to tell the difference.
    p.op->isDone = true;
    p.op->progress = 1.0f;
    if (p.op->completed) p.op->completed();
  }
}

bool SceneManager::Apply(Pending& p) {
  if (p.unload) {
    Scene* s = GetSceneByName(p.name);
    if (!s) {
      Log::Warning("unload scene '{}': no such scene is loaded", p.name);
      p.op->failed = true;
    } else {
      Unload(s);
    }
    return true;
  }
  if (!p.op->allowSceneActivation) {
    p.op->progress = 0.9f;
    // False keeps the entry at the front of the queue, and the next ProcessPending tries it again.
    return false;
  }
  if (!Exists(p.name)) {
    Log::Error("load scene '{}': no such scene", p.name);
    p.op->failed = true;
    return true;
  }
  // A scene file is read before anything is unloaded, so a broken one leaves
  // the scenes that were there in place.
  std::vector<std::unique_ptr<GameObject>> roots;
  // A builder takes precedence over a scene file of the same name.
  const bool built = HasBuilder(p.name);
  if (!built && !ReadSceneFile(p.name, roots)) {
    p.op->failed = true;
    return true;
  }
  if (p.mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) Unload(scenes_.back().get());
    engine_.time().timeSinceLevelLoad = 0.0;
  }
  scenes_.push_back(std::make_unique<Scene>(p.name, next_handle_++));
  Scene* s = scenes_.back().get();
  if (built) {
    Builder build = Builders().find(p.name)->second;  // a builder may register builders
    build(engine_, *s);
  }
  for (auto& r : roots) s->AddRoot(std::move(r));
  // After a Single load the new scene takes over as active; an additive one does so only when no
  // scene is active.
  if (!active_ || p.mode == LoadSceneMode::Single) active_ = s;
  // The flag goes up once all roots are in place, so the update below sees a complete, loaded
  // scene.
  s->SetLoaded(true);
  for (GameObject* root : s->GetRootGameObjects()) root->UpdateActiveState();
  Log::Info("scene loaded: {}", p.name);
  return true;
}

bool SceneManager::ReadSceneFile(const std::string& name, std::vector<std::unique_ptr<GameObject>>& out) {
  std::string path = ScenePath(engine_.application().assetRoot(), name);
  std::string error;
  auto text = FileService::ReadFile(path, &error);
  std::optional<Json> doc;
  std::vector<std::string> warnings;
  if (text) doc = ParseJson(*text, &error, &warnings);
  if (doc) {
    // The file read, the JSON parse and the prefab parse share one error string, so the single log
    // line at the end reports whichever step failed.
    auto roots = PrefabLoader::ParseScene(engine_, *doc, error, &warnings);
    for (const std::string& w : warnings) Log::Warning("{}: {}", path, w);
    if (roots) {
      out = std::move(*roots);
      return true;
    }
  }
  Log::Error("{}: {}", path, error);
  return false;
}

void SceneManager::Unload(Scene* scene) {
  Log::Info("scene unloaded: {}", scene->name());
  scene->SetLoaded(false);
  // The list is a copy of raw pointers, so detaching roots from the scene does not disturb the
  // loop.
  for (GameObject* root : scene->GetRootGameObjects()) engine_.DestroyAndDetach(root);
  // Objects already destroyed this frame still sit in the scene; hand them over too.
  while (!scene->roots().empty()) engine_.DestroyAndDetach(scene->roots().front().get());
  if (active_ == scene) active_ = nullptr;
  // This frees the scene, so the pointer is dead from here on; active_ had to be compared before
  // it.
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == scene; });
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void SceneManager::UnloadAll() {
  while (!scenes_.empty()) Unload(scenes_.back().get());
  // Only the objects go; the persistent scene itself lives as long as the manager.
  for (GameObject* root : persistent_->GetRootGameObjects()) engine_.DestroyAndDetach(root);
}

}  // namespace heist
