#pragma once
// The in-play developer overlay: a small open button shows a panel of
// switches (wall mode, death, chase, guard speed, input mode, camera,
// performance and frame-rate texts) and commands (restart, next stage,
// forced failure or clear, defeat every guard, back to the developer top).
// While the panel is open the stage controller treats play as paused. A tap
// on none of the menu's named widgets closes the panel.
//
// It lives on an object "DebugMenu" that the play scene has only in a
// developer build (see DevelopTools). Init (at wake) deactivates it; the
// developer top shows it when it starts a stage and hides it when shown
// again. The switches it changes belong to other components and keep their
// values after the panel closes.
#include "game/app/GameStageConfig.h"
#include "game/ui/SimpleUIBase.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace heist {

class GameObject;
class GameStage;
class NPCController;
class PCController;
class ScreenAppLink;

class DebugMenu : public ComponentOf<DebugMenu, SimpleUIBase> {
 public:
  static constexpr const char* kTypeName = "DebugMenu";
  using WALL_MODE = GameStageConfig::WALL_MODE;

  // Frames the frame-rate text averages over.
  static constexpr size_t kFpsFrames = 10;

  void Init() override;
  void Step() override;
  void OnClickScreen(const std::vector<std::string>& hit_list) override;
  void Start() override;

  // The named image "MainPanel" exists and is active.
  bool IsOpen() const;

  // NONE -> LIGHT -> NEW -> NEW2 -> DEFAULT -> NONE; none for a value
  // outside the enumeration (the mode is then left as it is).
  static std::optional<WALL_MODE> NextWallMode(WALL_MODE mode);
  // The wall-mode label, "" for a value outside the enumeration.
  static std::string WallModeText(WALL_MODE mode);
  // Adds one frame's rate to `records`, keeps the last kFpsFrames, and
  // answers their mean as the text shows it ("{0}fps").
  static std::string AddFps(std::vector<float>& records, float fps);

  // The application root "App": the application flow, the stage
  // configuration and the stage controller sit on it.
  GameObject* app_main = nullptr;
  PCController* pc_controller = nullptr;
  NPCController* npc_controller = nullptr;
  std::vector<float> fps_records;

  // What the application state machine and start-up answer beyond the
  // application flow link: the debug camera switch, the performance display
  // flag, and the way back to the developer top. Unset ones log a line.
  std::function<void()> switch_camera;
  std::function<void(bool)> set_check_perf;
  std::function<void()> return_to_develop_top;

 private:
  void Bind();
  void BindButtons();
  void ClosePanel();
  void OnOpen();
  void ChangeWallCalc();
  void ViewPerf();
  void ViewFps();
  void SsMode();
  void RefreshWallText();
  void RefreshDeadText();
  void RefreshChaseText();
  void RefreshSpeedText();
  void RefreshFpsText();
  void RefreshStageText();
  // Closes the panel first, as every command that changes the stage does.
  void CloseThen(const std::function<void()>& command);
  GameObject* App();
  GameStageConfig* Config();
  GameStage* Stage();
  ScreenAppLink* AppLink();
  // Runs `hook` or logs that `call` is not wired in this scene.
  template <typename Hook, typename... Args>
  void Call(const Hook& hook, const char* call, Args... args);
};

}  // namespace heist
