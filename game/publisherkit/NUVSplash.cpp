/*
 * Runs the splash as one coroutine, SceneLoad, with a second beside it that only times the loading
 * icon. SceneLoad polls the providers found in the main scene and sets isLoadedScene once they
 * agree, which also stops the icon timer. terminated_ is the other way out: it ends the sequence
 * with the logo still showing and the splash scene still loaded.
 */
#include "game/publisherkit/NUVSplash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "game/publisherkit/ISplashReady.h"
#include "game/publisherkit/NUVSplashConfig.h"

#include <algorithm>
#include <memory>

namespace heist {

const FieldList& NUVSplash::Fields() {
  static const FieldList fields("canvas_group", &NUVSplash::canvas_group_path, "load_icon", &NUVSplash::load_icon_path);
  return fields;
}

void NUVSplash::Awake() {
  canvasGroup = canvas_group_path.empty() ? GetComponent<CanvasGroup>() : FindComponent<CanvasGroup>(canvas_group_path);
  if (!canvasGroup) Log::Warning("NUVSplash: no CanvasGroup at '{}'; the logo layer does not fade", canvas_group_path);
  if (!load_icon_path.empty()) {
    Transform* icon = transform()->Find(load_icon_path);
    loadIcon = icon ? &icon->gameObject() : nullptr;
    if (!loadIcon) Log::Warning("NUVSplash: no loading icon at '{}'", load_icon_path);
  }
  // Hides the logo before its first fade, so it does not flash at the opacity saved in the prefab.
  SetAlpha(0.0f);
}

void NUVSplash::Start() { StartCoroutine(SceneLoad()); }

float NUVSplash::Alpha() const { return canvasGroup ? canvasGroup->alpha : 0.0f; }

void NUVSplash::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

Task NUVSplash::SceneLoad() {
  SetAlpha(0.0f);
  StartCoroutine(LoadIconUpdate());
  co_await FadeOut();

  // The operations live on the component, not in this coroutine's frame:
  // a frame destroyed while suspended (the splash scene replaced before the
  // sequence ends) released a shared_ptr local a second time with this
  // toolchain, corrupting the heap.
  load_op_ = engine().scenes().LoadSceneAsync(NUVSplashConfig::NextSceneName, LoadSceneMode::Additive);
  // Holds the main scene back until the logo has had its WaitSec.
  load_op_->allowSceneActivation = false;
  // Objects the main scene creates at run time without a parent must not
  // land in the splash scene, which goes away at the end.
  load_op_->completed = [engine = &engine()] {
    // The lambda captures the engine, not this component, so it does not depend on the splash
    // still existing.
    SceneManager& scenes = engine->scenes();
    if (Scene* next = scenes.GetSceneByName(NUVSplashConfig::NextSceneName)) scenes.SetActiveScene(next);
  };
  co_await WaitForSeconds{WaitSec};

  load_op_->allowSceneActivation = true;
  co_await WaitUntil{[this] { return load_op_->isDone; }};
  co_await NextFrame{};

  FindReadies();
  bool ready = false;
  do {
    ready = PollReadies();
    // PollReadies returns false both for "not yet" and for "never"; the flag tells them apart and
    // ends a loop that could not finish.
    if (terminated_) break;
    co_await NextFrame{};
  } while (!ready);

  // When the scene is missing, FindReadies lists nothing and PollReadies reports ready, so this
  // test is what keeps the logo from fading to nothing.
  if (!NextSceneLoaded()) {
    Log::Error("NUVSplash: the scene \"{}\" is not loaded; the splash stays", NUVSplashConfig::NextSceneName);
    terminated_ = true;
  }
  if (terminated_) co_return;

  isLoadedScene = true;
  Log::Info("NUVSplash: \"{}\" is ready; the logo fades out", NUVSplashConfig::NextSceneName);
  co_await FadeIn();
  co_await WaitForSeconds{0.1};
  unload_op_ = engine().scenes().UnloadSceneAsync(NUVSplashConfig::SplashSceneName);
  co_await WaitUntil{[this] { return unload_op_->isDone; }};
}

Task NUVSplash::FadeOut() {
  float t = 0.0f;
  while (true) {
    t += engine().time().deltaTime;
    // With FadeOutSec 0.5, a frame of 0.1 s adds 0.2 to the opacity. The clamp keeps a long frame
    // from overshooting 1.
    const float n = std::clamp(t / FadeOutSec, 0.0f, 1.0f);
    SetAlpha(n);
    if (n >= 1.0f) break;
    co_await NextFrame{};
  }
  SetAlpha(1.0f);
  co_await NextFrame{};
}

Task NUVSplash::FadeIn() {
  float t = 0.0f;
  while (true) {
    t += engine().time().deltaTime;
    const float n = std::clamp(t / FadeInSec, 0.0f, 1.0f);
    SetAlpha(1.0f - n);
    if (n >= 1.0f) break;
    co_await NextFrame{};
  }
  SetAlpha(0.0f);
  co_await NextFrame{};
}

// Time counts from the start of the sequence. The fade of 0.5 s and WaitSec of 2.0 s already make
// 2.5 s, so the icon is due about when the logo's minimum time ends.
Task NUVSplash::LoadIconUpdate() {
  float total = 0.0f;
  while (loadIcon && !isLoadedScene) {
    total += engine().time().deltaTime;
    if (total >= LoadIconEnableSumSec) {
      loadIcon->SetActive(true);
      co_return;
    }
    co_await NextFrame{};
  }
}

bool NUVSplash::NextSceneLoaded() const {
  Scene* next = engine().scenes().GetSceneByName(NUVSplashConfig::NextSceneName);
  return next && next->isLoaded();
}

// Taken once, after activation; providers created later are not waited for.
void NUVSplash::FindReadies() {
  readies_.clear();
  if (!NextSceneLoaded()) return;
  for (GameObject* root : engine().scenes().GetSceneByName(NUVSplashConfig::NextSceneName)->GetRootGameObjects()) {
    std::vector<ISplashReady*> found = root->GetComponentsInChildren<ISplashReady>();
    readies_.insert(readies_.end(), found.begin(), found.end());
  }
}

bool NUVSplash::PollReadies() {
  // A provider destroyed since it was listed is a null entry: it can never
  // answer, so the sequence stops rather than read freed memory.
  std::vector<ISplashReady*> live;
  if (NextSceneLoaded())
    for (GameObject* root : engine().scenes().GetSceneByName(NUVSplashConfig::NextSceneName)->GetRootGameObjects()) {
      std::vector<ISplashReady*> found = root->GetComponentsInChildren<ISplashReady>(true);
      live.insert(live.end(), found.begin(), found.end());
    }
  // Entries are compared by address and called only once found among the live ones. The first that
  // is not ready ends the poll, and an empty list counts as ready.
  for (ISplashReady* entry : readies_) {
    if (std::find(live.begin(), live.end(), entry) == live.end()) {
      Log::Error("NUVSplash: a readiness provider of \"{}\" has gone away; the splash stays",
                 NUVSplashConfig::NextSceneName);
      terminated_ = true;
      return false;
    }
    if (!entry->IsReadyForSplash()) return false;
  }
  return true;
}

}  // namespace heist
