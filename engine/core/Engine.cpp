#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace heist {
namespace {

// Hooks are game code; one that throws must not take the frame down.
template <typename F>
void Guarded(const Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{}.{} on '{}' threw: {}", c->TypeName(), hook, c->gameObject()->name(), e.what());
  }
}

void CollectTree(GameObject* obj, std::vector<Component*>& out) {
  if (!obj->activeInHierarchy()) return;
  for (const auto& c : obj->components())
    if (c->enabled() && !c->destroyed()) out.push_back(c.get());
  for (const auto& child : obj->transform().children()) CollectTree(child.get(), out);
}

// Index loops: an OnDestroy may add components or children to the tree.
void CallOnDestroy(GameObject* obj) {
  for (size_t i = 0; i < obj->components().size(); ++i) {
    Component* c = obj->components()[i].get();
    if (c->awoken()) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (size_t i = 0; i < obj->transform().children().size(); ++i)
    CallOnDestroy(obj->transform().children()[i].get());
}

// Every component of the tree, destroyed ones included.
template <typename F>
void ForEachComponent(GameObject* obj, const F& f) {
  for (const auto& c : obj->components()) f(c.get());
  for (const auto& child : obj->transform().children()) ForEachComponent(child.get(), f);
}

}  // namespace

Engine::Engine() : scenes_(*this) {}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
  scenes_.UnloadAll();
  FlushDestroyed();
}

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  PlaceInstance(std::move(obj), parent);
  return raw;
}

GameObject* Engine::CreateGameObjectIn(Scene& scene, std::string name) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  scene.AddRoot(std::move(obj));
  raw->UpdateActiveState();
  return raw;
}

std::unique_ptr<GameObject> Engine::CreateDetached(std::string name) {
  return std::make_unique<GameObject>(*this, std::move(name));
}

std::unique_ptr<GameObject> Engine::CloneDetached(const GameObject& src) {
  auto copy = CreateDetached(src.name());
  copy->SetActive(src.activeSelf());
  const Transform& st = src.transform();
  Transform& dt = copy->transform();
  dt.SetLocalPosition(st.localPosition());
  dt.SetLocalRotation(st.localRotation());
  dt.SetLocalScale(st.localScale());
  for (const auto& c : src.components())
    if (!c->destroyed()) copy->AddComponent(c->Clone());
  for (const auto& child : st.children())
    if (!child->destroyed()) dt.AdoptChild(CloneDetached(*child));
  return copy;
}

void Engine::PlaceInstance(std::unique_ptr<GameObject> obj, Transform* parent) {
  GameObject* raw = obj.get();
  if (parent) {
    parent->AdoptChild(std::move(obj));
  } else {
    Scene* s = scenes_.GetActiveScene();
    if (!s) s = scenes_.CreateScene("Untitled");
    s->AddRoot(std::move(obj));
  }
  raw->UpdateActiveState();
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
  auto clone = CloneDetached(original);
  GameObject* raw = clone.get();
  PlaceInstance(std::move(clone), parent);
  return raw;
}

GameObject* Engine::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  auto clone = CloneDetached(original);
  GameObject* raw = clone.get();
  // Placed inactive so Awake sees the final pose.
  bool was_active = raw->activeSelf();
  raw->SetActive(false);
  PlaceInstance(std::move(clone), parent);
  raw->transform().SetPosition(position);
  raw->transform().SetRotation(rotation);
  raw->SetActive(was_active);
  return raw;
}

void Engine::Destroy(GameObject* obj) {
  if (!obj || obj->destroyed()) return;
  if (obj->IsTemplate()) {
    // Its owner frees a template; a queued pointer to it could outlive it.
    Log::Error("Destroy: '{}' is a template, not an object in a scene; ignored", obj->name());
    return;
  }
  obj->MarkDestroyed();
  pending_destroy_.push_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroyed()) return;
  c->destroyed_ = true;
  TreeChanged();
  pending_destroy_components_.push_back(c);
}

void Engine::DestroyAndDetach(GameObject* obj) {
  if (!obj) return;
  Destroy(obj);
  std::unique_ptr<GameObject> owned;
  if (Transform* p = obj->transform().parent()) owned = p->ReleaseChild(&obj->transform());
  else if (Scene* s = obj->scene()) owned = s->ReleaseRoot(obj);
  if (!owned) return;
  owned->UpdateActiveState();
  graveyard_.push_back(std::move(owned));
}

GameObject* Engine::Find(std::string_view name) {
  GameObject* found = nullptr;
  auto search = [&](auto& self, GameObject* o) -> bool {
    if (!o->activeInHierarchy()) return false;
    if (o->name() == name) {
      found = o;
      return true;
    }
    for (const auto& c : o->transform().children())
      if (self(self, c.get())) return true;
    return false;
  };
  for (const auto& s : scenes_.scenes())
    for (GameObject* r : s->GetRootGameObjects())
      if (search(search, r)) return found;
  for (GameObject* r : scenes_.persistentScene().GetRootGameObjects())
    if (search(search, r)) return found;
  return nullptr;
}

void Engine::WakeComponent(Component* c) {
  GameObject* obj = c->gameObject();
  if (!c->awoken_) {
    c->awoken_ = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
  }
  if (c->enabled_ && !c->live_ && !c->destroyed_ && obj->activeInHierarchy()) {
    c->live_ = true;
    if (!c->started_) start_due_ = true;
    Guarded(c, "OnEnable", [&] { c->OnEnable(); });
  }
}

void Engine::SleepComponent(Component* c) {
  tasks_.StopAll(c);
  if (c->live_) {
    c->live_ = false;
    Guarded(c, "OnDisable", [&] { c->OnDisable(); });
    tasks_.StopAll(c);  // none may run on an inactive object, even one OnDisable started
  }
}

void Engine::Reparent(GameObject* obj, Transform* new_parent) {
  Scene* home = obj->scene();
  std::unique_ptr<GameObject> owned;
  if (Transform* p = obj->transform().parent()) owned = p->ReleaseChild(&obj->transform());
  else if (home) owned = home->ReleaseRoot(obj);
  if (!owned) {
    Log::Error("SetParent on '{}': a template root cannot be moved into a scene", obj->name());
    return;
  }
  if (new_parent) {
    new_parent->AdoptChild(std::move(owned));
  } else {
    Scene* s = home ? home : scenes_.GetActiveScene();
    if (!s) s = scenes_.CreateScene("Untitled");
    s->AddRoot(std::move(owned));
  }
  obj->UpdateActiveState();
}

void Engine::CollectComponents(std::vector<Component*>& out) {
  out.clear();
  for (const auto& s : scenes_.scenes())
    for (const auto& r : s->roots()) CollectTree(r.get(), out);
  for (const auto& r : scenes_.persistentScene().roots()) CollectTree(r.get(), out);
}

std::shared_ptr<const Engine::FrameLists> Engine::Lists() {
  const bool walk = !lists_ || lists_version_ != tree_version_;
  if (!walk && !hooks_stale_) return lists_;
  // A fresh object, not an edit: a phase that is still walking the old
  // lists keeps them.
  auto lists = std::make_shared<FrameLists>();
  if (walk) {
    CollectComponents(lists->all);
    lists_version_ = tree_version_;
    start_due_ = true;
  } else {
    lists->all = lists_->all;
  }
  hooks_stale_ = false;
  for (Component* c : lists->all) {
    if (c->takes_update_) lists->update.push_back(c);
    if (c->takes_late_update_) lists->late.push_back(c);
  }
  lists_ = std::move(lists);
  return lists_;
}

const std::vector<Engine::Tagged>& Engine::ActiveByKind(Classifier classify) {
  KindCache& cache = kinds_[classify];
  if (cache.version == tree_version_) return cache.list;
  auto lists = Lists();
  cache.list.clear();
  for (Component* c : lists->all)
    if (int kind = classify(c); kind >= 0) cache.list.push_back({c, kind});
  cache.version = tree_version_;
  return cache.list;
}

void Engine::StartPending() {
  auto lists = Lists();
  if (!start_due_) return;
  start_due_ = false;  // components woken by these Starts set it again
  for (Component* c : lists->all) {
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guarded(c, "Start", [&] { c->Start(); });
  }
}

void Engine::Frame(float unscaled_dt) {
  time_.Advance(unscaled_dt);
  Log::SetFrame(time_.frameCount);
  scenes_.ProcessPending();
  if (lockstep_ && !dispatcher_.WaitForPromises(lockstep_wait_)) {
    Log::Error("lockstep: {} promised result(s) still missing after {} ms; the run goes on without lockstep",
               dispatcher_.openPromises(), lockstep_wait_.count());
    lockstep_ = false;
  }
  dispatcher_.Drain();
  RunHooks(Phase::PreUpdate);

  StartPending();
  // Each walk holds its lists: a range over Lists()->update would keep only
  // the vector, and an Update that changes the tree replaces the lists it
  // belongs to while the walk is still in it.
  auto update = Lists();
  for (Component* c : update->update)
    if (c->started_ && c->isActiveAndEnabled()) Guarded(c, "Update", [&] { c->Update(); });

  tasks_.StepAll(time_);

  auto late = Lists();
  for (Component* c : late->late)
    if (c->started_ && c->isActiveAndEnabled()) Guarded(c, "LateUpdate", [&] { c->LateUpdate(); });

  RunHooks(Phase::PostLateUpdate);
  RunHooks(Phase::Render);
  FlushDestroyed();
  RunHooks(Phase::EndOfFrame);
}

void Engine::SendApplicationFocus(bool focus) {
  auto lists = Lists();
  for (Component* c : lists->all) Guarded(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focus); });
}

void Engine::FlushDestroyed() {
  // Destroying may destroy more (OnDestroy of game code); loop until quiet.
  while (!pending_destroy_components_.empty() || !pending_destroy_.empty() || !graveyard_.empty()) {
    auto comps = std::move(pending_destroy_components_);
    pending_destroy_components_.clear();
    for (Component* c : comps) {
      GameObject* obj = c->gameObject();
      if (obj->destroyed()) continue;  // goes with its object below
      SleepComponent(c);
      if (c->awoken_) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
      tasks_.StopAll(c);  // OnDestroy may have started one
      obj->RemoveComponent(c);
    }

    auto objs = std::move(pending_destroy_);
    pending_destroy_.clear();
    // Only the top of each destroyed subtree is released; its children go with it.
    std::vector<std::unique_ptr<GameObject>> doomed = std::move(graveyard_);
    graveyard_.clear();
    for (GameObject* o : objs) {
      Transform* p = o->transform().parent();
      if (p && p->gameObject().destroyed()) continue;
      std::unique_ptr<GameObject> owned;
      if (p) owned = p->ReleaseChild(&o->transform());
      else if (Scene* s = o->scene()) owned = s->ReleaseRoot(o);
      if (owned) doomed.push_back(std::move(owned));
    }
    for (auto& d : doomed) {
      d->UpdateActiveState();
      CallOnDestroy(d.get());
    }
    ForgetTrees(doomed);
    doomed.clear();
  }
}

void Engine::ForgetTrees(const std::vector<std::unique_ptr<GameObject>>& trees) {
  // Tasks may have been started on these components while they were
  // inactive or by their own teardown hooks, and OnDestroy may have queued
  // destruction of objects or components of these trees (objects added to
  // them after they were marked): nothing may point into them once freed.
  for (const auto& t : trees) ForEachComponent(t.get(), [&](Component* c) { tasks_.StopAll(c); });
  if (pending_destroy_.empty() && pending_destroy_components_.empty()) return;
  auto in_trees = [&](GameObject* o) {
    Transform* root = o->transform().root();
    return std::any_of(trees.begin(), trees.end(), [&](const auto& t) { return &t->transform() == root; });
  };
  std::erase_if(pending_destroy_, in_trees);
  std::erase_if(pending_destroy_components_, [&](Component* c) { return in_trees(c->gameObject()); });
}

int Engine::AddFrameHook(Phase phase, std::function<void()> hook) {
  int id = next_hook_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.id == id; });
}

void Engine::RunHooks(Phase phase) {
  // A hook may add or remove hooks, itself included: run the ones registered
  // now, in order, skipping any an earlier one removed.
  std::vector<int> ids;
  for (const Hook& h : hooks_)
    if (h.phase == phase) ids.push_back(h.id);
  for (int id : ids) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    auto fn = it->fn;  // outlives its removal while it runs
    fn();
  }
}

}  // namespace heist
