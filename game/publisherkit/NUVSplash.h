#pragma once
// The first scene's sequence: fade the logo layer in, keep it for a minimum
// time, load the main scene behind it, wait until every readiness provider
// there answers true, fade the logo out and unload the splash scene. A
// loading icon appears when all this takes longer than LoadIconEnableSumSec.
//
// Prefab fields: "canvas_group" (child path of the logo layer's CanvasGroup,
// "" for this object), "load_icon" (child path of the icon, "" for none).
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace heist {

class AsyncOperation;
class CanvasGroup;
class GameObject;
class ISplashReady;
class Scene;

class NUVSplash : public ComponentOf<NUVSplash> {
 public:
  static constexpr const char* kTypeName = "NUVSplash";

  static inline float WaitSec = 2.0f;
  static inline float FadeOutSec = 0.5f;
  static inline float FadeInSec = 0.3f;
  static inline float LoadIconEnableSumSec = 2.5f;

  static const FieldList& Fields();

  void Awake() override;
  void Start() override;

  std::string canvas_group_path;
  std::string load_icon_path;
  CanvasGroup* canvasGroup = nullptr;
  GameObject* loadIcon = nullptr;
  bool isLoadedScene = false;

  // The logo layer's opacity (0 when there is no layer).
  float Alpha() const;
  // Set when the sequence stopped for good before the fade-out.
  bool terminated() const { return terminated_; }

 private:
  Task SceneLoad();
  // The logo layer fades in (alpha 0 to 1) over FadeOutSec.
  Task FadeOut();
  // The logo layer fades out (alpha 1 to 0) over FadeInSec.
  Task FadeIn();
  Task LoadIconUpdate();
  void FindReadies();
  // Whether every listed provider is ready; a provider that has gone away
  // sets the terminate flag instead.
  bool PollReadies();
  bool NextSceneLoaded() const;
  void SetAlpha(float alpha);

  std::vector<ISplashReady*> readies_;
  bool terminated_ = false;
  std::shared_ptr<AsyncOperation> load_op_;
  std::shared_ptr<AsyncOperation> unload_op_;
};

}  // namespace heist
