#pragma once
// Brings the game from launch to the first stage, once, in the main scene:
// portrait orientation, every packaged asset queued, the remote settings and
// the banner settings downloaded, then frame by frame the ad layer, the
// analytics layer and the asset queue, the remote values handed to the
// publisher kit and the front screen, and the first stage started. Several
// states may pass in one frame. A failed download ends in "ErrorScene".
//
// Prefab fields: "app_main" (name of the application root, "App"),
// "dev_top" (name of the developer top screen's object, "DevelopTop").
#include "engine/core/Component.h"
#include "game/publisherkit/ISplashReady.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace heist {

class AppAdManagerV2;
class GameObject;
class SettingData;

class StartUp : public ComponentOf<StartUp>, public ISplashReady {
 public:
  static constexpr const char* kTypeName = "StartUp";
  static constexpr const char* kErrorScene = "ErrorScene";
  static constexpr const char* kAdMode = "release";

  enum class STATE : int32_t {
    NONE = 0,
    DOWNLOAD_FILE = 1,
    INIT_AD = 2,
    INIT_GA = 3,
    SETTING = 4,
    READY = 5,
    FAIL = 6,
    MAX = 7
  };

  // The banner settings download as start-up drives it. Start fills the
  // unset parts from the banner components on "NUVBanner" (made from their
  // template when the scene has none); tests stand their own in.
  enum class BANNER_STATE : int32_t { DOWNLOADING = 0, FINISH = 1, ERROR = 2 };
  struct BannerSetting {
    std::function<void(const std::string& url)> StartSetting;
    std::function<BANNER_STATE()> State;
    std::function<void(bool)> CreateFromOnlineData;
  };

  static const FieldList& Fields();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Clears the developer stage override and the failure count, shows the
  // application root instead of the developer top, starts the stage.
  void StartGame(bool b_home);
  void ReturnToDevelopTop();
  // The map names of the packaged map data, in file order, for the
  // developer top's stage picker.
  void SetDevelopStageList();
  bool IsReadyForSplash() const override { return is_ready_for_splash; }

  std::string app_main_name = "App";
  std::string dev_top_name = "DevelopTop";
  STATE state = STATE::NONE;
  GameObject* app_main = nullptr;
  GameObject* dev_top = nullptr;
  SettingData* settingData = nullptr;
  AppAdManagerV2* appAdManager = nullptr;
  bool is_ready_for_splash = false;
  BannerSetting banner;
  std::vector<std::string> develop_stage_list;

 private:
  // Each answers whether the next state may run in this frame.
  bool StepDownloadFile();
  bool StepInitAd();
  void StepInitGa();
  void StepSetting();
  void Fail(const char* message);
  void HandOverBanner();
  void HandOverPublisherKit();
  // The launch option "stage" (--stage ID) as the developer override of
  // start-up's own start.
  void ApplyLaunchStage();
  // Gives the developer top its stage list and the debug menu its way back
  // to it.
  void ConnectDevelopTools();
  void FillBannerFromScene();
  GameObject* FindInScene(const std::string& name) const;
  template <typename T>
  T* FindComponentInScene() const;
};

}  // namespace heist
