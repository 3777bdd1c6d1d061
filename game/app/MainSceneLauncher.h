#pragma once
// Starts the main scene's game until the full start-up sequence sits in
// this scene: queues the packaged assets, fetches the remote settings,
// starts the ad layer in release mode and waits until it is ready and
// every asset is in, hands the remote switches to the screens, then starts
// the first stage through the application flow. The launch option "stage"
// (--stage ID) then plays that stage through the developer override. A
// failed settings download loads the scene "ErrorScene". It sits on "App"
// beside AppMain.
#include "engine/core/Component.h"

#include <cstdint>

namespace heist {

class MainSceneLauncher : public ComponentOf<MainSceneLauncher> {
 public:
  static constexpr const char* kTypeName = "MainSceneLauncher";
  static constexpr const char* kErrorScene = "ErrorScene";

  enum class STATE : int32_t { NONE = 0, DOWNLOAD_FILE = 1, INIT_AD = 2, SETTING = 3, READY = 4, FAIL = 5 };

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  STATE State() const { return state_; }

 private:
  void UpdateDownload();
  void UpdateInitAd();
  void UpdateSetting();
  void Fail(const char* why);

  STATE state_ = STATE::NONE;
};

}  // namespace heist
