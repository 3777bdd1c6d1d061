#pragma once
// The application flow: takes each stage through its set-up, the wait for
// its layout, the scripted stage start and play, and answers the result
// screens (next stage, the same stage again). It sits on the application
// root "App" beside the stage controller, its configuration, the remote
// settings, the sound and the ad manager, and steps the player and guard
// controllers before its own state each game step.
#include "engine/core/GameObject.h"
#include "game/app/KUpdater.h"
#include "game/ui/ScreenAppLink.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace heist {

class AppAdManagerV2;
class Camera;
class EventBase;
class FrontScreen;
class FrontUI;
class GameObject;
class GameStage;
class GameStageConfig;
class HomeTop;
class NPCController;
class PCController;
class Popup;
class SettingData;

class AppMain : public ComponentOf<AppMain, KUpdater>, public ScreenAppLink {
 public:
  static constexpr const char* kTypeName = "AppMain";

  enum class STATE : int32_t { NONE = 0, INIT = 1, INIT_WAIT = 2, INIT_FAIL = 3, START = 4, RUN = 5, END = 6, MAX = 7 };

  // Steps of the player's entry; the stage-start events share it.
  static constexpr int32_t StartCount = 90;
  // Frames the performance text averages over.
  static constexpr size_t kPerfFrames = 60;

  AppMain();
  ~AppMain() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartGame(bool b_home) override;
  void NextStage() override;
  void RestartStage() override;
  void AddGameoverCount() override;
  void OpenHome();
  void CloseHome();
  void CalbackEndTutorial();
  void SetActiveBottomAdBanner(bool active);
  void DebugSwitchCamera();

  STATE state = STATE::NONE;
  int32_t state_cnt = 0;
  std::map<STATE, std::function<void()>> actions;
  GameObject* main_camera = nullptr;
  GameObject* topview_camera = nullptr;
  GameObject* title_camera = nullptr;
  GameObject* bird_camera = nullptr;
  bool check_perf = false;
  SettingData* settingData = nullptr;
  AppAdManagerV2* appAdManager = nullptr;
  FrontScreen* frontScreen = nullptr;
  FrontUI* frontUI = nullptr;
  Popup* popup = nullptr;
  GameObject* layer_home = nullptr;
  HomeTop* home_top = nullptr;
  bool b_open_home = false;
  std::unique_ptr<EventBase> start_event;
  PCController* pc_controller = nullptr;
  NPCController* npc_controller = nullptr;
  bool b_first_play = true;
  std::vector<int64_t> perf_list;

 protected:
  void UpdateOne() override;
  void UpdateLast() override;
  void LateUpdateLast() override;

 private:
  void Bind();
  void FillActions();
  void UpdateInit();
  void UpdateInitWait();
  void UpdateStart();
  void UpdateRun();
  void UpdateEnd();
  void SetupBannerCallback();
  void ChooseStage();
  void CreateStartEvent(int index);
  void EndStartEvent(int index);
  void UpdatePerfText();
  // The object at `path` of child names below this one, or none.
  GameObject* Child(std::initializer_list<const char*> path) const;
  template <typename T>
  T* ComponentAt(std::initializer_list<const char*> path) const {
    GameObject* obj = Child(path);
    return obj ? obj->GetComponent<T>() : nullptr;
  }

  GameStage* game_stage_ = nullptr;
  GameStageConfig* config_ = nullptr;
  // The camera this flow gave the touch stick; compared, never read.
  Camera* cnv_camera_ = nullptr;
};

}  // namespace heist
