#pragma once
// The full-screen overlays over the play field: start, clear and failure
// screens with their buttons, the two tutorials, the title logo and the
// tap-to-start prompt, the publisher link panel, the stage cover shown while
// a stage is built, and the cross-promotion banner strips. The screen only
// shows and hides these children of "Canvas"; the application flow, the
// stage controller and the stage-start events drive it.
#include "game/ui/SimpleUIBase.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace heist {

class FrontScreen : public ComponentOf<FrontScreen, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "FrontScreen";

  // Frames from the clear screen to its buttons.
  static constexpr int32_t kCompleteButtonDelay = 155;
  static constexpr int32_t kTitleLogoFrames = 120;

  bool bTapOff = false;
  std::array<std::string, 7> screennames{"StartScreen", "FailedScreen", "CompleteScreen", "Tutorial01",
                                         "Tutorial02",  "TitleLogo",    "TapStart"};
  int32_t param_Tutorial01 = -1;
  int32_t param_Tutorial02 = -1;
  std::function<void()> end_callbak = [] {};
  int32_t complete_stage_cnt = -1;
  int32_t banner_index = -1;
  std::string banner_link_url;
  std::function<void(bool)> show_ad_banner = [](bool) {};
  int32_t title_logo_cnt = -1;

  void Init() override;
  void Step() override;

  bool CheckTap();
  void SetViewStage(bool b);
  bool IsActiveScreen();
  void HideAllScreen();
  void SetVisibleBanner(bool b);
  void CompleteStage();
  bool IsEnableCompleteStage();
  void FailStage(bool b_next);
  bool IsEnableFailStage();
  void CompleteStageBefore();
  void CompleteStageAfter();
  void CloseCommonButtonAll();
  void Tutorial01(std::function<void()> _end_callbak);
  void Tutorial02(std::function<void()> _end_callbak);
  void TitleLogo();
  void TapStart();
  void CloseTapStart();
  void OpenNUVCollecting();
  void CloseNUVCollecting();
  void SetVisibleLine(bool visible);
  void SetVisibleShare(bool visible);
  void SetBannerLinkURL(int32_t index, const std::string& url);
  void OnSelectBanner(int n);

  // The overlay (or other object) of that name under "Canvas", or none.
  GameObject* FindPart(std::string_view name) const;

 private:
  void BindButtons();
  void SetPartActive(std::string_view name, bool active);
  bool IsPartActive(std::string_view name) const;
  void StepTutorial(int32_t& param, const char* overlay);
  std::string DisplayName();
  void Restart(const char* from);
  void Next(const char* from);

  Transform* canvas_ = nullptr;
};

}  // namespace heist
